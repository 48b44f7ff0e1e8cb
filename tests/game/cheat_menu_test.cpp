// The testers' cheat menu in the running game: it opens only in the development build, from quick
// taps on a hidden corner that never start the run; its level list jumps to any level; its actions
// add coins, reset the upgrades and wipe every stored key.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cheat_fixture.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/base/PreferenceKeys.h"
#include "sdk/settings/BuildSettings.h"

namespace quiver::testing {
namespace {

constexpr const char* OTHER_BUILD_ID = "com.quiver.storefront.arcade.quiverswarm1";

// The comparisons are strict, so rectangles that only share an edge do not overlap: x from 0 to
// 100 and from 100 to 200 gives false.
bool Overlap(const UiRect& a, const UiRect& b) {
  return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

TEST_F(CheatMenuTest, OpensOnlyInTheDevelopmentBuildAndLogsTheIdentifierEitherWay) {
  EXPECT_EQ(manager->ApplicationId, sdk::GetBuildSettings().ApplicationId);
  EXPECT_EQ(manager->DevelopmentApplicationId, sdk::GetBuildSettings().DevelopmentApplicationId);
  EXPECT_FALSE(PanelOpen()) << "hidden until opened";

  struct Case {
    std::string ApplicationId;
    bool Opens;
  };
  // The refused build comes first, while the menu has not been opened yet; the second row then
  // opens it with the identifier the manager itself expects.
  const Case cases[] = {{OTHER_BUILD_ID, false}, {manager->DevelopmentApplicationId, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ApplicationId);
    // Only the manager's copy of the identifier is changed, so the build settings stay as they are
    // for other tests.
    manager->ApplicationId = c.ApplicationId;
    manager->CloseMenuCheat();
    // Capturing starts after the menu is closed, so the single line expected below belongs to the
    // opening alone, refused or not.
    LogCapture log;
    manager->OpenMenuCheat();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, c.ApplicationId);
    EXPECT_EQ(PanelOpen(), c.Opens);
    EXPECT_FALSE(LevelListOpen());
  }
}

TEST_F(CheatMenuTest, QuickTapsOnTheHiddenCornerOpenTheMenuWithoutStartingTheRun) {
  ASSERT_TRUE(manager->IsDevelopmentBuild()) << "local builds are the development build";
  Gameplay& gameplay = *LoadedGameplay();
  ASSERT_EQ(gameplay.State(), GameplayState::Armed);
  const Vec2 corner = RectOf(*menu.HiddenCorner).Center();
  // Screen y grows upwards here: on a screen 1920 high, a y above 1720 is near the top.
  EXPECT_LT(corner.x, 200.0f);
  EXPECT_GT(corner.y, 1720.0f) << "the top-left corner";

  struct Case {
    const char* Name;
    int Taps;
    float PauseSeconds;  // between two taps
    bool Opens;
  };
  // The opening case has to stay last: nothing closes the menu between cases, and the checks after
  // the loop need it open.
  const Case cases[] = {
      {"two quick taps", 2, 0.0f, false},
      {"three slow taps", 3, 0.6f, false},
      {"three quick taps", 3, 0.1f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    host->RunSeconds(1.0f);  // the taps of the case before are long forgotten
    for (int i = 0; i < c.Taps; ++i) {
      // The pause goes between taps only, and each tap adds two frames of its own for press and
      // release.
      if (i > 0) host->RunSeconds(c.PauseSeconds);
      Tap(corner);
    }
    EXPECT_EQ(PanelOpen(), c.Opens);
    EXPECT_EQ(gameplay.State(), GameplayState::Armed) << "a press on the corner is not the run's";
  }

  // With the menu open, a press anywhere on it is the menu's too.
  Node* mover = world->FindWithTag("LeftRightMover");
  ASSERT_NE(mover, nullptr);
  const Vec3 moverAt = mover->LocalPosition();
  // The two presses are far apart in x, 540 and 900, so a swarm that followed them would have
  // moved.
  Tap({540.0f, 1500.0f});
  Tap({900.0f, 300.0f});
  EXPECT_EQ(gameplay.State(), GameplayState::Armed);
  EXPECT_EQ(mover->LocalPosition(), moverAt) << "nor does the swarm slide";

  Tap(menu.Close->GetNode());
  EXPECT_FALSE(PanelOpen());
  // The same kind of press that did nothing under the open menu now reaches the game, which shows
  // that the menu was what held it back.
  Tap({540.0f, 700.0f});
  EXPECT_EQ(gameplay.State(), GameplayState::Running) << "with the menu closed a press starts the run";
}

TEST_F(CheatMenuTest, TheLevelListHoldsOneButtonPerLevelSceneAndATapJumpsThere) {
  manager->OpenMenuCheat();
  host->RunFrame();
  // Opened twice on purpose: a list that was added to instead of rebuilt would hold 40 buttons.
  for (int opening = 0; opening < 2; ++opening) Tap(menu.Levels->GetNode());
  host->RunFrame();  // the first opening's buttons are gone at the end of their frame
  ASSERT_TRUE(LevelListOpen());

  const std::vector<CheatMenuButtonLevel*>& buttons = manager->listButtonsLevels;
  ASSERT_EQ(buttons.size(), 20u) << "each opening rebuilds the list";
  EXPECT_FALSE(manager->buttonLevelGo->GetNode().ActiveSelf()) << "the template stays hidden";
  EXPECT_EQ(manager->buttonLevelGo->GetNode().Parent()->ChildCount(), 21u)
      << "the template and its 20 copies, beside it";

  const UiRect screen{{0.0f, 0.0f}, {1080.0f, 1920.0f}};
  std::vector<UiRect> rects;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The first button, i = 0, stands for Level_1 at build index 2, as the boot scene and Main
    // come before the levels.
    const int32_t level = static_cast<int32_t>(i) + 1;
    const std::string name = "Level_" + std::to_string(level);
    SCOPED_TRACE(name);
    const CheatMenuButtonLevel& button = *buttons[i];
    EXPECT_EQ(button.levelToLoad, name);
    EXPECT_EQ(button.levelIndexToLoad, level + 1);
    EXPECT_EQ(button.txtNameLevel->GetText(), name);
    EXPECT_EQ(button.cheatMenuManager, manager);
    EXPECT_TRUE(button.GetNode().ActiveInHierarchy());
    const UiRect rect = RectOf(button.GetNode());
    // Two opposite corners inside the screen are enough, since the rectangles are upright.
    EXPECT_TRUE(screen.Contains(rect.Min) && screen.Contains(rect.Max)) << "fits the portrait screen";
    // Compared only with the buttons already seen, which still covers each pair once.
    for (const UiRect& other : rects) EXPECT_FALSE(Overlap(rect, other));
    rects.push_back(rect);
  }

  // Position 6 in the list is Level_7.
  Tap(buttons[6]->GetNode());
  FinishLevelChange();
  EXPECT_EQ(Loader().RawLevel(), 7);
  EXPECT_EQ(LoadedLevelName(), "Level_7");

  // This closes the whole menu and not just the list. The menu is part of Main, so it is still
  // there after the change of level.
  Tap(menu.CloseLevels->GetNode());
  EXPECT_FALSE(PanelOpen());
  manager->OpenMenuCheat();
  EXPECT_TRUE(PanelOpen());
  EXPECT_FALSE(LevelListOpen()) << "the menu opens at its panel again, not at the list";
}

TEST_F(CheatMenuTest, AddingCoinsStoresThemAtOnceOrJoinsTheHeldBackCoins) {
  WalletAPI& wallet = WalletAPI::Instance();
  struct Case {
    const char* Name;
    bool PastFinishLine;
    int32_t HeldBack;
  };
  const Case cases[] = {{"during the gate run", false, 0}, {"after the finish line", true, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case must hand the wallet on in this state; the coins added at the end of a case bring
    // it back.
    ASSERT_TRUE(wallet.PaysDirectly());
    const int32_t before = wallet.Coins();
    if (c.PastFinishLine) {
      // From the finish line on, earned coins are held back, so the 40 below go to the temporary
      // coins and not into the balance.
      LoadedGameplay()->RaisePassedFinishLine(5);
      wallet.UpdateCoins(c.HeldBack);
      ASSERT_EQ(wallet.TemporaryCoins(), c.HeldBack);
    }
    // With the key gone, the stored balance checked below can only have been written by the tap;
    // the default of -1 would show a missing write.
    Prefs().DeleteKey(PreferenceKeys::Coins);
    manager->OpenMenuCheat();
    host->RunFrame();
    Tap(menu.AddCoins->GetNode());
    // The balance was read before any coins were held back, so the second case expects it to grow
    // by 40 + 1000 = 1040, and the first by 1000.
    EXPECT_EQ(wallet.Coins(), before + c.HeldBack + 1000);
    EXPECT_EQ(wallet.TemporaryCoins(), 0);
    EXPECT_TRUE(wallet.PaysDirectly());
    EXPECT_EQ(Prefs().GetInt(PreferenceKeys::Coins, -1), wallet.Coins()) << "stored at once";
    manager->CloseMenuCheat();
  }
}

TEST_F(CheatMenuTest, EachUpgradeResetDeletesOnlyItsOwnLevel) {
  const char* keys[] = {PreferenceKeys::Level, PreferenceKeys::Coins, PreferenceKeys::ArrowLevel,
                        PreferenceKeys::IncomeLevel, PreferenceKeys::LastArrowUpgradeWithCashLevel};
  struct Case {
    const char* Deleted;
    void (*Reset)(CheatMenuManager&);
  };
  const Case cases[] = {
      {PreferenceKeys::ArrowLevel, [](CheatMenuManager& menu) { menu.ResetUpgradeArrows(); }},
      {PreferenceKeys::IncomeLevel, [](CheatMenuManager& menu) { menu.ResetUpgradeIncome(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Deleted);
    // Every key is written again for each case, so a key deleted by the case before cannot pass
    // for one deleted now.
    for (const char* key : keys) Prefs().SetInt(key, 5);
    c.Reset(*manager);
    // One side is made a std::string so that the texts are compared and not the addresses of the
    // literals.
    for (const char* key : keys) EXPECT_EQ(Prefs().HasKey(key), std::string(key) != c.Deleted) << key;
  }
}

TEST_F(CheatMenuTest, ClearingAllStartsTheGameOverFromItsFirstSceneWithTheBalanceInMemory) {
  manager->Add1000Coins();
  const int32_t balance = WalletAPI::Instance().Coins();
  const char* keys[] = {PreferenceKeys::Level, PreferenceKeys::Coins, PreferenceKeys::ArrowLevel,
                        PreferenceKeys::IncomeLevel, PreferenceKeys::LastUpgradeType};
  // This also overwrites the stored coins with 7, while the wallet keeps its balance in memory;
  // the last check relies on that difference.
  for (const char* key : keys) Prefs().SetInt(key, 7);
  manager->OpenMenuCheat();
  host->RunFrame();
  Tap(menu.ClearAll->GetNode());  // "Main" and the menu with it are gone from here on

  const SceneManager& scenes = world->Scenes();
  ASSERT_EQ(scenes.LoadedSceneCount(), 1);
  EXPECT_EQ(scenes.LoadedSceneAt(0).Name(), "sorvane_scene") << "the game starts over at build index 0";
  // Checked before the game is run on to its first level, so nothing stored later can hide a key
  // that was not wiped.
  for (const char* key : keys) EXPECT_FALSE(Prefs().HasKey(key)) << key;

  ASSERT_TRUE(host->RunUntil([this] { return LoadedGameplay() != nullptr; }, 20));
  // With the stored level of 7 wiped, the loader is back at level 1.
  EXPECT_EQ(Loader().RawLevel(), 1);
  EXPECT_EQ(LoadedLevelName(), "Level_1");
  EXPECT_EQ(WalletAPI::Instance().Coins(), balance);
}

}  // namespace
}  // namespace quiver::testing
