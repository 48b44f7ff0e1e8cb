/*
 * Attaches the remote configuration before asking for the main scene, so that code there finds it
 * already in place.
 */
#include "game/content/ServiceStartup.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/services/RemoteConfigAPI.h"
#include "sdk/Services.h"

namespace quiver {

void ServiceStartup::Start() {
  RemoteConfigAPI::Attach(GetWorld().GetSystem<sdk::Services>().RemotePtr());
  Log::Info("Analytics service started");
  GetWorld().Scenes().LoadScene(MAIN_BUILD_INDEX);
}

}  // namespace quiver
