#include "game/content/level/FallbackLevel.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/content/level/LevelLoading.h"

namespace quiver {

namespace {

// Steering pays on every row: the middle gate always costs arrows and both enemies stand on the
// centre line, so a ride that never steers runs out of arrows before the finish. A ride that steers
// at all wins with room to spare: a player who lands here has met a fault, not a test.
constexpr std::string_view TEXT = R"({
  "format": 1,
  "name": "Fallback",
  "tracks": [
    {"name": "main", "width": 6, "points": [[0, 0, 0], [0, 0, 30], [2, 0, 60], [0, 0, 90], [0, 0, 120]]}
  ],
  "gates": [
    {"at": 0.12, "left": {"op": "add", "amount": 10}, "middle": {"op": "substract", "amount": 2}, "right": {"op": "multiply", "amount": 2}},
    {"at": 0.36, "left": {"op": "multiply", "amount": 2}, "middle": {"op": "divide", "amount": 2}, "right": {"op": "add", "amount": 15}},
    {"at": 0.62, "left": {"op": "add", "amount": 20}, "middle": {"op": "substract", "amount": 3}, "right": {"op": "multiply", "amount": 2}}
  ],
  "enemies": [
    {"kind": "minion", "at": 0.24, "x": 0},
    {"kind": "regular", "at": 0.5, "x": 0}
  ],
  "finishLine": {"at": 0.92},
  "arrows": {"pool": 200, "active": 15},
  "standardEnd": {
    "enemies": [
      {"kind": "minion", "place": [-1.5, 22]},
      {"kind": "minion", "place": [1.5, 22]},
      {"kind": "regular", "boss": true, "place": [0, 30]}
    ]
  },
  "bonusEnd": {
    "platforms": [{"at": 0.2}, {"at": 0.4}, {"at": 0.6}, {"at": 0.8}],
    "enemies": [{"kind": "minion", "at": 0.3, "x": 0}],
    "finishAt": 0.92
  }
})";

// The page carries the level as the levels folder's files are packed for it: the whitespace
// between tokens dropped at compile time and nothing else, so every number, name and key reads as
// written above. The readable text never reaches the program.
constexpr bool IsJsonSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Calls keep(c) for each byte of the packed text, in order.
template <class Keep>
constexpr void PackJson(std::string_view text, Keep&& keep) {
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      keep(c);
      if (c == '\\' && i + 1 < text.size()) {
        keep(text[++i]);
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      keep(c);
      inString = true;
    } else if (!IsJsonSpace(c)) {
      keep(c);
    }
  }
}

constexpr size_t PackedSize(std::string_view text) {
  size_t size = 0;
  PackJson(text, [&size](char) { ++size; });
  return size;
}

template <size_t N>
constexpr std::array<char, N> Packed(std::string_view text) {
  std::array<char, N> bytes{};
  size_t at = 0;
  PackJson(text, [&bytes, &at](char c) { bytes[at++] = c; });
  return bytes;
}

constexpr std::array<char, PackedSize(TEXT)> PACKED = Packed<PackedSize(TEXT)>(TEXT);

}  // namespace

std::string_view FallbackLevelText() { return std::string_view(PACKED.data(), PACKED.size()); }

const LevelFile* FallbackLevel() {
  // The whole result is kept, so the level stays in the record it was read into.
  static const LevelLoadResult read = [] {
    LevelLoadResult result = ParseLevelText(FALLBACK_LEVEL_NAME, FallbackLevelText());
    for (const std::string& problem : result.Problems) Log::Error(problem);
    return result;
  }();
  return read.Level ? &*read.Level : nullptr;
}

}  // namespace quiver
