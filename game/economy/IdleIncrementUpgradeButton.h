#pragma once
// IdleIncrementUpgradeButton: one button of the upgrade panel. It draws what the upgrade logic
// offers (the title, "Level N", and a coin price or a free video) and reports its taps.
//
//   cash offer       Cost "{price} <sprite=0>", RewardedAds empty, Enabled or Disabled pictures
//                    by CanAfford, the button takes taps only when CanAfford
//   rewarded offer   Cost empty, RewardedAds "FREE <sprite=0>", Enabled pictures; the button
//                    takes taps (also when the last price left it untappable)
//
// A tap buzzes (heavy impact) before the callback of the last render runs.

#include <vector>

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"
#include "engine/ui/Picture.h"

namespace quiver {

class IdleIncrementButtonViewModel;
class TextLabel;
class UiButton;
class UiImage;

class IdleIncrementUpgradeButton : public Component {
 public:
  // Set when the scene is built; Button's click is wired to HandleTapped.
  UiButton* Button = nullptr;
  TextLabel* Title = nullptr;
  TextLabel* Level = nullptr;
  TextLabel* Cost = nullptr;
  TextLabel* RewardedAds = nullptr;
  std::vector<UiImage*> Images;  // the pictures that follow the offer's state
  std::vector<Picture> Enabled;  // Enabled[i] and Disabled[i] belong to Images[i]
  std::vector<Picture> Disabled;

  // Draws the model (a model of neither kind, or none, leaves the drawing as it was) and keeps
  // onTapped for the next tap.
  void Render(const IdleIncrementButtonViewModel* viewModel, Callback<void()> onTapped);
  void HandleTapped();

 private:
  void DrawCommon(const IdleIncrementButtonViewModel& viewModel);
  void ShowPictures(bool enabled);

  SharedCallback<void()> _onTapped;
};

}  // namespace quiver
