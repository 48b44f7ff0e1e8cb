/*
 * Fetches the store from the World's Preferences and caches nothing, so the World must outlive
 * this object.
 */
#include "engine/prefs/LivePreferenceStore.h"

#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"

namespace quiver {

PreferenceStore& LivePreferenceStore::Current() const { return _world.GetSystem<Preferences>().Store(); }

}  // namespace quiver
