#include "game/ui/IdleIncrementView.h"

#include "game/economy/IdleIncrementUpgradeButton.h"

namespace quiver {

void IdleIncrementView::Awake() {
  SimplePopupRenderer::Awake();
  FADE_IN_DURATION = FADE_IN;
  FADE_OUT_DURATION = FADE_OUT;
}

void IdleIncrementView::Render(const IdleIncrementButtonViewModel* arrowViewModel,
                               const IdleIncrementButtonViewModel* incomeViewModel) {
  // The first showing wakes the panel's node, and with it Awake above, before the fade is read.
  SimplePopupRenderer::Render([] {});
  if (Arrow) Arrow->Render(arrowViewModel, [this] { OnArrowTapped.Raise(); });
  if (Income) Income->Render(incomeViewModel, [this] { OnIncomeTapped.Raise(); });
}

}  // namespace quiver
