#pragma once
// AdsInitializer: starts advertising when "Main" is built. It hands AdsAPI this World (its ad
// service, clock, stored level and run options), then calls AdsAPI::Init.
//
// Steps:
//   Awake()   attaches the World to AdsAPI and starts advertising

#include "engine/scene/Component.h"

namespace quiver {

class AdsInitializer : public Component {
 public:
  void Awake() override;
};

}  // namespace quiver
