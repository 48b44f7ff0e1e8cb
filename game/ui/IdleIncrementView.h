#pragma once
// IdleIncrementView: the upgrade panel, two buttons ("Arrow" and "Income") shown at the start of
// a level. A passive view: IdleIncrementMediator hands it what each button offers, and it reports
// the taps back. It pops up at once (no fade-in, so it takes taps in the frame it is shown) and
// fades out in a tenth of a second when the run starts.
//
//   view.OnArrowTapped.Subscribe(this, &IdleIncrementMediator::HandleArrowTapped);
//   view.Render(arrowModel, incomeModel);   // shows the panel, draws both buttons
//   view.Hide();                            // 0.1 s fade-out

#include "engine/core/Event.h"
#include "game/ui/SimplePopupRenderer.h"

namespace quiver {

class IdleIncrementButtonViewModel;
class IdleIncrementUpgradeButton;

class IdleIncrementView : public SimplePopupRenderer {
 public:
  static constexpr float FADE_IN = 0.0f;   // seconds
  static constexpr float FADE_OUT = 0.1f;  // seconds

  // Set when the scene is built.
  IdleIncrementUpgradeButton* Arrow = nullptr;
  IdleIncrementUpgradeButton* Income = nullptr;

  Event<> OnArrowTapped;
  Event<> OnIncomeTapped;

  // Shows the panel at full opacity and draws both models.
  void Render(const IdleIncrementButtonViewModel* arrowViewModel, const IdleIncrementButtonViewModel* incomeViewModel);
  using SimplePopupRenderer::Hide;

  // -- steps --
  void Awake() override;  // the popup's hidden start, then the panel's fade lengths
};

}  // namespace quiver
