# quiver_embed_files(<target> <name>=<path> ...): builds the files into <target>, where
# engine/core/EmbeddedFiles.h finds them by name. For the web build, which has no file system:
# fonts and level files travel inside the .wasm.
function(quiver_embed_files target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded_files.cpp)
  set(paths)
  foreach(pair ${ARGN})
    string(FIND "${pair}" "=" eq)
    math(EXPR after "${eq} + 1")
    string(SUBSTRING "${pair}" ${after} -1 path)
    list(APPEND paths ${path})
  endforeach()
  string(REPLACE ";" "|" pairs "${ARGN}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DPAIRS=${pairs} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFilesScript.cmake
    DEPENDS ${paths} ${PROJECT_SOURCE_DIR}/cmake/EmbedFilesScript.cmake
    COMMENT "Embedding ${target} files"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
