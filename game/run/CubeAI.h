#pragma once
// CubeAI: a stand-alone walker. At its set-up step it sends the navigation agent on its own object
// to where the target stands, once.
//
// Level data: target.

#include "engine/scene/Component.h"

namespace quiver {

class NavAgent;
class Node;

class CubeAI : public Component {
 public:
  Node* target = nullptr;
  NavAgent* agent = nullptr;

  void Start() override;
};

}  // namespace quiver
