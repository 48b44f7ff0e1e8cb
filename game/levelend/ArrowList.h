#pragma once
// ArrowList: the arrows handed from the gate run to a level end: the arrows that crossed the
// finish line, in pool order. The arrows live as long as the level scene, like everything here.

#include <vector>

namespace quiver {

class Arrow;

using ArrowList = std::vector<Arrow*>;

}  // namespace quiver
