#pragma once
// The level's look constants, shared by the builder's files: sizes of gates, posts and triggers, the
// road drawn beyond the ridden part, the standard end's platform, the gate labels, the finger hints,
// and the materials. Changing one changes how every level looks, never what it does (triggers
// excepted: GATE_HEIGHT, FINISH_HEIGHT, MOVER_MARKER_HEIGHT and ZONE_HEIGHT are also the shapes the
// swarm meets).

#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "game/content/hud/HudLayout.h"

namespace quiver::LevelBuild {

inline constexpr float GATE_HEIGHT = 3.0f;  // covers the tallest formation (about 2.6 at 300 arrows)
inline constexpr float GATE_DEPTH = 0.3f;
inline constexpr float FINISH_HEIGHT = 3.0f;
// The mover's marker shape rides high above the swarm: only the tall analyzer zones reach it, so it
// never strikes a gate, an enemy or the finish line in the arrows' place.
inline constexpr float MOVER_MARKER_HEIGHT = 8.0f;
inline constexpr float ZONE_HEIGHT = 20.0f;

// Road drawn beyond the ridden part, for the look only: a run-up behind the start (the camera waits
// behind the swarm and would otherwise see the sky under the road's end) and a run-out past the
// finish line's track into the fog.
inline constexpr float RUN_UP_METRES = 16.0f;
inline constexpr float RUN_OUT_METRES = 40.0f;
// The run-out is its own flat slab a little below the road: the level ends' platform and the bonus
// road are laid over it, and they must win the depth test (no flicker) and hide its edges.
inline constexpr float RUN_OUT_SINK = 0.03f;
inline constexpr float RUN_OUT_EDGE_HEIGHT = 0.01f;
// The standard end's platform: its top just over the road (under the blob shadows, drawn 2 cm up).
inline constexpr float PLATFORM_TOP = 0.01f;
inline constexpr float PLATFORM_THICKNESS = 0.3f;
// The road runs on past the platform's far edge until the fog has swallowed it, so the end's
// cameras never show the platform's edge standing against the sky. It tucks under the platform a
// little and lies just below its top (the platform wins the depth test where they overlap).
inline constexpr float END_RUN_ON_METRES = 150.0f;
inline constexpr float END_RUN_ON_TUCK = 0.5f;
inline constexpr float END_RUN_ON_SINK = 0.03f;

// Gate labels: readable two rows ahead, gone before the far rows pile up at the horizon, and
// thinned while the swarm goes through their gate (the camera is then right up against them).
inline constexpr LabelDistanceFade GATE_LABEL_FADE{6.0f, 9.5f, 38.0f, 55.0f};
inline constexpr float GATE_LABEL_SIZE = 0.9f;  // metres, one line

// The finger hints (canvas reference units): their bottom well above the banner strip, under the
// swarm's place on the screen.
inline constexpr float HINT_HEIGHT = hud::BANNER_STRIP_HEIGHT + 70.0f;
inline constexpr float FINGER_SIZE = 180.0f;

inline const Material GATE_RED{{0.95f, 0.30f, 0.30f}, 0.45f, true};
inline const Material GATE_BLUE{{0.30f, 0.60f, 1.00f}, 0.45f, true};
inline const Material POST{{0.92f, 0.92f, 0.95f}, 1.0f, true};
inline const Material PLATFORM{{0.26f, 0.50f, 0.66f}, 1.0f, true};
inline const Material PLATFORM_RIM{{0.96f, 0.96f, 0.98f}, 1.0f, true};
inline const Material CROWN{{1.00f, 0.80f, 0.18f}, 1.0f, true};
inline const Material HINT_TRACK{{1.0f, 1.0f, 1.0f}, 0.35f, false};

}  // namespace quiver::LevelBuild
