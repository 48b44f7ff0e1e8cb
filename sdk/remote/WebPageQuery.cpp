#include "sdk/remote/WebPageQuery.h"

#include <string>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// Copies location.search into buffer (at most size bytes with the terminator) and returns its full
// length in bytes, so a caller with too small a buffer can ask again.
// clang-format off
EM_JS(int, quiver_page_query, (char* buffer, int size), {
  const text = (typeof location !== "undefined" && location.search) ? location.search : "";
  stringToUTF8(text, buffer, size);
  return lengthBytesUTF8(text);
});
// clang-format on
#endif

namespace quiver::sdk {
namespace {

bool& TestPage() {
  static bool testPage = false;
  return testPage;
}

}  // namespace

bool MayTuneFromPageQuery(const BuildSettings& build, bool testPage) {
  return testPage || build.ApplicationId == build.DevelopmentApplicationId;
}

void MarkAsTestPage() { TestPage() = true; }

void ApplyPageQueryWhenAllowed(RemoteStore& store, std::string_view query, bool allowed) {
  if (allowed) {
    store.ApplyPageQuery(query);
    return;
  }
  if (query.empty() || query == "?") return;
  Log::Info("The page's address is not read for settings in the players' build; ignoring \"", query, "\".");
}

void ApplyBrowserPageQuery([[maybe_unused]] RemoteStore& store) {
#ifdef __EMSCRIPTEN__
  std::string query(1024, '\0');
  int length = quiver_page_query(query.data(), static_cast<int>(query.size()));
  if (length >= static_cast<int>(query.size())) {
    query.assign(static_cast<size_t>(length) + 1, '\0');
    length = quiver_page_query(query.data(), static_cast<int>(query.size()));
  }
  query.resize(static_cast<size_t>(length));
  ApplyPageQueryWhenAllowed(store, query, MayTuneFromPageQuery(GetBuildSettings(), TestPage()));
#endif
}

}  // namespace quiver::sdk
