#pragma once
// IdleIncrementMediator: the rules of the two permanent upgrades, "Arrow" (more starting arrows)
// and "Income" (more coins per kill). A component of "Main". It keeps the upgrade levels in the
// preference store, prices them from the remote upgrade tuning, applies them to every loaded level
// but the first, and hands the upgrade panel what each button offers. After a paid upgrade, while
// it is still the latest upgrade and the wallet pays for neither, the same upgrade is offered once
// more for a rewarded video.
//
// The remote switch "IsIdleIncrementActive" off: nothing subscribes, the panel never shows, stored
// levels have no effect and no event is raised.
//
// Stored levels below 1 (a damaged or hand-edited save) read as 1; levels saturate at the top of
// the 32-bit range.
//
//   mediator.OnArrowUpgraded.Subscribe([](PaymentType type, int32_t level) { ... });

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/NodeRef.h"
#include "engine/scene/Component.h"
#include "game/base/PaymentType.h"
#include "game/base/UpgradeType.h"
#include "game/services/IdleIncrementConfig.h"

namespace quiver {

class Gameplay;
class LevelLoader;
class IdleIncrementView;
class IdleIncrementButtonViewModel;
class PreferenceStore;

class IdleIncrementMediator : public Component {
 public:
  IdleIncrementMediator();
  ~IdleIncrementMediator() override;

  // Set when the scene is built.
  quiver::LevelLoader* LevelLoader = nullptr;
  IdleIncrementView* View = nullptr;

  // Raised at the end of every upgrade with how it was paid and the new upgrade level.
  Event<PaymentType, int32_t> OnArrowUpgraded;
  Event<PaymentType, int32_t> OnIncomeUpgraded;

  // -- persisted state (read from the World's preference store on every call) --
  [[nodiscard]] int32_t ArrowLevel() const;
  [[nodiscard]] int32_t IncomeLevel() const;
  [[nodiscard]] int32_t LastArrowUpgradeWithCashLevel() const;
  [[nodiscard]] int32_t LastIncomeUpgradeWithCashLevel() const;
  [[nodiscard]] UpgradeType LastUpgradeType() const;

  // -- prices of the next upgrade (the price list's entry at the level, the last one beyond it) --
  [[nodiscard]] int32_t ArrowUpgradeCost() const;
  [[nodiscard]] int32_t IncomeUpgradeCost() const;

  // The models last handed to the panel (nullptr before the first render).
  [[nodiscard]] const IdleIncrementButtonViewModel* ArrowViewModel() const { return _arrowViewModel.get(); }
  [[nodiscard]] const IdleIncrementButtonViewModel* IncomeViewModel() const { return _incomeViewModel.get(); }

  // -- handlers --
  void HandleLevelLoaded(int32_t rawLevel, Gameplay& gameplay);
  void HandleArrowTapped();
  void HandleIncomeTapped();
  void HandleGameStarted();
  // Hides the panel; for a close control of the panel.
  void HandleCloseTapped();

  // -- steps --
  void OnEnable() override;

 private:
  [[nodiscard]] PreferenceStore& Prefs() const;
  [[nodiscard]] Gameplay* CurrentGameplay() const;
  [[nodiscard]] int32_t StoredLevel(const char* key) const;  // 1 when absent or below 1
  [[nodiscard]] int32_t CostAt(int32_t level) const;
  void PayForArrow();
  void PayForIncome();
  void UpgradeArrow(PaymentType type);
  void UpgradeIncome(PaymentType type);
  void RefreshEnemyBonuses();
  void SetStartingArrows(Gameplay& gameplay, bool playEffects) const;
  void Render();

  IdleIncrementConfig _config;
  NodeRef _gameplay;  // the Gameplay of the last loaded level but the first; dies with its level
  std::unique_ptr<IdleIncrementButtonViewModel> _arrowViewModel;
  std::unique_ptr<IdleIncrementButtonViewModel> _incomeViewModel;
  int32_t _rawLevel = 0;
  int32_t _levelOwnArrows = 1;  // the starting arrows the level itself gives (its arrow level 1)
  bool _enabledOnce = false;    // the set-up of OnEnable runs once
};

}  // namespace quiver
