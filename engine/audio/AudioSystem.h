#pragma once
// AudioSystem: the World's mixer. The game adds its sounds and plays them while a frame runs; the
// host pulls the mixed stream after the frame (a device, the page, or a file in a headless run).
//
//   world.GetSystem<AudioSystem>().GetMixer().Play(id);              // the game
//   if (auto* audio = world.FindSystem<AudioSystem>()) audio->GetMixer().Render(buf, n);  // a host
//
// It has no frame step of its own: sound follows the game and never feeds back into it.

#include "engine/audio/Mixer.h"
#include "engine/scene/WorldSystem.h"

namespace quiver {

class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world) : WorldSystem(world) {}

  [[nodiscard]] Mixer& GetMixer() { return _mixer; }

 private:
  Mixer _mixer;
};

}  // namespace quiver
