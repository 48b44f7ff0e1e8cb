/*
 * Carries three switches between the preference store, a plain struct and the systems that act on
 * them. Storing and applying are separate: neither calls the other, so a change that must be both
 * kept and put into effect needs both calls.
 */
#include "game/ui/PlayerSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"
#include "game/base/PreferenceKeys.h"
#include "game/services/HapticAPI.h"

namespace quiver {

PlayerSettings ReadPlayerSettings(const PreferenceStore& prefs) {
  // The values are matched by position, so their order must follow the fields of the struct.
  return PlayerSettings{prefs.GetInt(PreferenceKeys::Sound, 1) != 0, prefs.GetInt(PreferenceKeys::Music, 1) != 0,
                        prefs.GetInt(PreferenceKeys::Vibration, 1) != 0};
}

void StorePlayerSettings(PreferenceStore& prefs, const PlayerSettings& settings, const PlayerSettings& before) {
  if (settings.Sound != before.Sound) prefs.SetInt(PreferenceKeys::Sound, settings.Sound ? 1 : 0);
  if (settings.Music != before.Music) prefs.SetInt(PreferenceKeys::Music, settings.Music ? 1 : 0);
  if (settings.Vibration != before.Vibration) prefs.SetInt(PreferenceKeys::Vibration, settings.Vibration ? 1 : 0);
}

void ApplyPlayerSettings(World& world, const PlayerSettings& settings) {
  // Without an audio system the buses are skipped, yet vibration is still set.
  if (auto* audio = world.FindSystem<AudioSystem>()) {
    audio->GetMixer().SetBusOn(AudioBus::Effects, settings.Sound);
    audio->GetMixer().SetBusOn(AudioBus::Music, settings.Music);
  }
  HapticAPI::Instance().SetEnabled(settings.Vibration);
}

}  // namespace quiver
