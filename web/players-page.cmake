# Makes the players' page in DIST from web/ once quiver.js and quiver.wasm are linked there:
# index.html with the loader (progress bar, retry, offline cache) and the manifest's link, sw.js
# named after this build, and the manifest. The test page keeps web/index.html as it is.
#   cmake -DWEB=<repo>/web -DDIST=<build-web>/dist -P players-page.cmake
foreach(var WEB DIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "players-page.cmake needs -D${var}=...")
  endif()
endforeach()

file(SIZE ${DIST}/quiver.js QUIVER_JS_BYTES)
file(SIZE ${DIST}/quiver.wasm QUIVER_WASM_BYTES)
file(SHA256 ${DIST}/quiver.js js_sha)
file(SHA256 ${DIST}/quiver.wasm wasm_sha)
# The code's build: what sw.js checks the two files it fetches against.
string(SHA256 files "${js_sha}${wasm_sha}")
string(SUBSTRING ${files} 0 16 QUIVER_FILES)

file(READ ${WEB}/index.html page)
file(READ ${WEB}/loader.html loader)
# The loader's comments are for us; the players' download carries only the code.
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" loader "${loader}")
string(CONFIGURE "${loader}" loader @ONLY)
# Replaces from with to in the page, and stops when the page no longer has from.
function(page_replace from to)
  string(FIND "${page}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "players-page.cmake: web/index.html no longer has '${from}'; update the script with the page")
  endif()
  string(REPLACE "${from}" "${to}" replaced "${page}")
  set(page "${replaced}" PARENT_SCOPE)
endfunction()
page_replace("<link rel=\"icon\" href=\"data:,\">"
             "<link rel=\"icon\" href=\"data:,\">\n  <link rel=\"manifest\" href=\"manifest.webmanifest\">")
page_replace("  <script async src=\"quiver.js\"></script>\n" "${loader}")
# The page's own comments and indentation are for us too (its CSS comments hold no '*').
string(REGEX REPLACE "/\\*[^*]*\\*/" "" page "${page}")
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" page "${page}")
string(REGEX REPLACE "\n[ \t]+" "\n" page "${page}")
string(REGEX REPLACE "\n\n+" "\n" page "${page}")
file(WRITE ${DIST}/index.html "${page}")

# The page's build: index.html names the code's, so this covers all three files.
file(SHA256 ${DIST}/index.html page_sha)
string(SUBSTRING ${page_sha} 0 16 QUIVER_CACHE)
file(READ ${WEB}/sw.js worker)
string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" worker "${worker}")
string(REGEX REPLACE "^\n+" "" worker "${worker}")
string(CONFIGURE "${worker}" worker @ONLY)
file(WRITE ${DIST}/sw.js "${worker}")
configure_file(${WEB}/manifest.webmanifest ${DIST}/manifest.webmanifest COPYONLY)
message(STATUS "players' page: build ${QUIVER_CACHE} (code ${QUIVER_FILES})")
