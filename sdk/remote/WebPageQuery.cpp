#include "sdk/remote/WebPageQuery.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <string>

// Copies location.search into buffer (at most size bytes with the terminator) and returns its full
// length in bytes, so a caller with too small a buffer can ask again.
EM_JS(int, quiver_page_query, (char* buffer, int size), {
  const text = (typeof location !== "undefined" && location.search) ? location.search : "";
  stringToUTF8(text, buffer, size);
  return lengthBytesUTF8(text);
});
#endif

namespace quiver::sdk {

void ApplyBrowserPageQuery([[maybe_unused]] RemoteStore& store) {
#ifdef __EMSCRIPTEN__
  std::string query(1024, '\0');
  int length = quiver_page_query(query.data(), static_cast<int>(query.size()));
  if (length >= static_cast<int>(query.size())) {
    query.assign(static_cast<size_t>(length) + 1, '\0');
    length = quiver_page_query(query.data(), static_cast<int>(query.size()));
  }
  query.resize(static_cast<size_t>(length));
  store.ApplyPageQuery(query);
#endif
}

}  // namespace quiver::sdk
