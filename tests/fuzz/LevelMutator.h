#pragma once
// Spoils a level file the ways a broken editor, a bad download or an attacker would: values of the
// wrong kind, missing and duplicated members, huge, negative and non-finite numbers, empty and giant
// arrays, deep nesting, truncation, invalid UTF-8, flipped bytes, and small nudges that often keep
// the level valid (so that odd but legal values reach the builder and the ride). One seed and one
// case number give the same mutant on every machine.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"

namespace quiver::fuzz {

struct Mutant {
  std::string Text;
  std::vector<std::string> Steps;  // what was done, in order: "huge number at /gates/3/left/amount: 2147483648"
};

// Applies one to three mutations to level (a parsed shipped level file).
[[nodiscard]] Mutant Mutate(const nlohmann::json& level, Random& random);

}  // namespace quiver::fuzz
