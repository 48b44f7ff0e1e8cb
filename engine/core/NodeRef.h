#pragma once
// A weak reference to a Node: a slot and a generation. Resolving a stale reference gives nullptr,
// never a dangling pointer. Tweens, delayed calls and tasks hold these, not Node pointers.

#include <cstdint>

namespace quiver {

struct NodeRef {
  uint32_t Slot = 0;  // 0 is never used: a default NodeRef refers to nothing
  uint32_t Generation = 0;

  [[nodiscard]] bool IsNull() const { return Slot == 0; }
  friend bool operator==(const NodeRef&, const NodeRef&) = default;
};

}  // namespace quiver
