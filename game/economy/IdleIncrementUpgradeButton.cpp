#include "game/economy/IdleIncrementUpgradeButton.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/economy/IdleIncrementButtonViewModelWithCash.h"
#include "game/services/HapticAPI.h"

namespace quiver {

namespace {

void SetText(TextLabel* label, std::string text) {
  if (label) label->Text = std::move(text);
}

}  // namespace

void IdleIncrementUpgradeButton::Render(const IdleIncrementButtonViewModel* viewModel, Callback<void()> onTapped) {
  _onTapped = std::move(onTapped);
  if (!viewModel) return;
  if (viewModel->Offer() == UpgradeOffer::Cash) {
    const auto& cash = static_cast<const IdleIncrementButtonViewModelWithCash&>(*viewModel);
    DrawCommon(cash);
    SetText(Cost, std::to_string(cash.Cost) + " <sprite=0>");
    ShowPictures(cash.CanAfford);
    if (Button) Button->Interactable = cash.CanAfford;
  } else if (viewModel->Offer() == UpgradeOffer::Rewarded) {
    DrawCommon(*viewModel);
    SetText(RewardedAds, "FREE <sprite=0>");
    ShowPictures(true);
    // A free offer must be tappable whatever the last price left: a paid upgrade made before any
    // video had loaded leaves the button untappable, and the next level may offer it for a video.
    if (Button) Button->Interactable = true;
  }
}

void IdleIncrementUpgradeButton::HandleTapped() {
  HapticAPI::Instance().Trigger(sdk::HapticKind::HeavyImpact);
  // Through a copy: the callback renders the panel again, which replaces _onTapped.
  const SharedCallback<void()> onTapped = _onTapped;
  if (onTapped) onTapped();
}

void IdleIncrementUpgradeButton::DrawCommon(const IdleIncrementButtonViewModel& viewModel) {
  SetText(Title, "");
  SetText(Level, "");
  SetText(Cost, "");
  SetText(RewardedAds, "");
  SetText(Title, viewModel.Title);
  SetText(Level, "Level " + std::to_string(viewModel.Level));
}

void IdleIncrementUpgradeButton::ShowPictures(bool enabled) {
  const std::vector<Picture>& pictures = enabled ? Enabled : Disabled;
  if (pictures.size() < Images.size()) {
    Log::Error("IdleIncrementUpgradeButton on \"", GetNode().Name(), "\": ", pictures.size(), " ",
               enabled ? "enabled" : "disabled", " pictures for ", Images.size(),
               " images; the extra images keep their picture (give one picture per image when building the panel)");
  }
  for (size_t i = 0; i < Images.size() && i < pictures.size(); ++i) {
    if (Images[i]) Images[i]->SetPicture(pictures[i]);
  }
}

}  // namespace quiver
