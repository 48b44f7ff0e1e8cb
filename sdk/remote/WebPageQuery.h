#pragma once
// On the web, reads the page's own URL query (window.location.search) into a remote store's
// PageQuery layer, in the builds that may take settings from it. Natively there is no page and
// this does nothing.
//
// The players' page never reads its address for settings: a shared link "index.html?EnemyCoin=..."
// would be a coin cheat. Only the test page (whose entry calls MarkAsTestPage before the game
// starts) and development builds (this build's application identifier is the development one, as
// the testers' menu has it) do.

#include <string_view>

#include "sdk/remote/RemoteStore.h"
#include "sdk/settings/BuildSettings.h"

namespace quiver::sdk {

// Whether a page of this build may read settings from its address.
[[nodiscard]] bool MayTuneFromPageQuery(const BuildSettings& build, bool testPage);

// Marks this executable as the test page, which browser tests tune through its address.
void MarkAsTestPage();

// Puts query into the store's PageQuery layer when allowed; otherwise leaves the store as it is
// and says so in one line (nothing for an empty query).
void ApplyPageQueryWhenAllowed(RemoteStore& store, std::string_view query, bool allowed);

// The browser's location.search through ApplyPageQueryWhenAllowed, allowed as MayTuneFromPageQuery
// says for this build and page.
void ApplyBrowserPageQuery(RemoteStore& store);

}  // namespace quiver::sdk
