#pragma once
// On the web, reads the page's own URL query (window.location.search) into a remote store's
// PageQuery layer. Natively there is no page and this does nothing.

#include "sdk/remote/RemoteStore.h"

namespace quiver::sdk {

void ApplyBrowserPageQuery(RemoteStore& store);

}  // namespace quiver::sdk
