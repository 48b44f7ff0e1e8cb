# Third-party headers and libraries, all from Debian packages (scripts/setup.sh installs them).
add_library(quiver_deps INTERFACE)

if(QUIVER_WEB)
  # Emscripten must not see /usr/include as a whole: expose only the header-only libraries we use
  # through a folder of symlinks.
  set(shim ${CMAKE_BINARY_DIR}/sysdeps)
  file(MAKE_DIRECTORY ${shim})
  foreach(lib nlohmann stb glm)
    if(NOT EXISTS ${shim}/${lib})
      file(CREATE_LINK /usr/include/${lib} ${shim}/${lib} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(quiver_deps SYSTEM INTERFACE ${shim})
  # No exceptions on the web: errors are values, and leaving the unwinding out saves the page about
  # a sixth of its download and every call its trampoline. A library that would throw (JSON, the
  # standard library's checks) aborts instead, which our code never relies on.
  target_compile_options(quiver_deps INTERFACE -fno-exceptions)
  target_link_options(quiver_deps INTERFACE -fno-exceptions)
  # No run-time type information either: components are found by their type id (ComponentType.h)
  # and view models name their own kind, so the type names and tables would ship for nothing.
  target_compile_options(quiver_deps INTERFACE -fno-rtti)
  target_link_options(quiver_deps INTERFACE -fno-rtti)
  # WebGL 1 through Emscripten's own GL library (linked by default); no SDL port on the web.
  add_library(quiver_gl INTERFACE)
else()
  find_package(nlohmann_json 3 REQUIRED)
  find_package(glm REQUIRED)
  target_link_libraries(quiver_deps INTERFACE nlohmann_json::nlohmann_json glm::glm)
  target_include_directories(quiver_deps SYSTEM INTERFACE /usr/include/stb)
  # The desktop renders with GL ES 2 (Mesa's libGLESv2 also serves desktop GL 2.1 contexts) in an
  # SDL2 window, or offscreen through EGL with no window at all.
  find_package(SDL2 REQUIRED)
  find_library(QUIVER_GLESV2_LIBRARY GLESv2 REQUIRED)
  find_library(QUIVER_EGL_LIBRARY EGL REQUIRED)
  add_library(quiver_gl INTERFACE)
  target_link_libraries(quiver_gl INTERFACE ${QUIVER_GLESV2_LIBRARY} ${QUIVER_EGL_LIBRARY})
endif()
target_compile_definitions(quiver_deps INTERFACE GLM_FORCE_CXX17 GLM_ENABLE_EXPERIMENTAL)
