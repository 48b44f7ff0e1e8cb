/*
 * Keeps a copy of each new text; matching is exact, so texts differing in one character both count
 * as new.
 */
#include "engine/core/SaidOnce.h"

namespace quiver {

bool SaidOnce::Has(std::string_view text) const {
  for (const std::string& said : _said) {
    if (said == text) return true;
  }
  return false;
}

bool SaidOnce::First(std::string_view text) {
  if (Has(text)) return false;
  _said.emplace_back(text);
  return true;
}

}  // namespace quiver
