#pragma once
// Synth: sounds made into mono samples from their shapes (SoundShape.h).
//
//   std::vector<float> blip = Synthesize(shape, 22050);
//   std::vector<float> loop = SynthesizeLoop(shapes, notes, 8.0f, 22050);
//
// Samples run from -1 to 1 (a shape's Volume is its peak). A sound always ends at zero, so
// stopping it never clicks. The same shape gives the same samples on every host.

#include <vector>

#include "engine/audio/SoundShape.h"

namespace quiver {

[[nodiscard]] std::vector<float> Synthesize(const SoundShape& shape, int sampleRate);

// A loop `seconds` long with every note laid in; a note running past the end wraps to the start,
// so the loop repeats seamlessly.
[[nodiscard]] std::vector<float> SynthesizeLoop(const std::vector<SoundShape>& shapes,
                                                const std::vector<LoopNote>& notes, float seconds, int sampleRate);

}  // namespace quiver
