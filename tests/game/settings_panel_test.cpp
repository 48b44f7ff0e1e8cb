// The settings panel behind the gear of the main HUD: what it blocks, what its switches store and
// what they switch off.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Gameplay.h"
#include "game/core/PreferenceKeys.h"
#include "game/services/HapticAPI.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ToggleController.h"
#include "shipped_levels_fixture.h"

namespace quiver::testing {
namespace {

class SettingsPanelTest : public ShippedLevelsTest {
 public:  // the cases' tables read the mixer through the fixture

  // Level 1 as shipped: a real road whose first press starts the run.
  void Start() {
    StartWithLevel(1);
    panel = world->FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    LoadedGameplay()->OnGameStarted.Subscribe([this] { ++starts; });
    host->RunFrames(2);  // the switches lay themselves out
  }
  Vec2 CentreOf(const Node& node) {
    (void)world->GetSystem<UiSystem>().Layout();
    return node.GetComponent<RectTransform>()->ScreenRect().Center();
  }
  void Tap(Vec2 p) {
    Input& input = world->GetSystem<Input>();
    input.QueueEvent({PointerEvent::Kind::Down, 0, p});
    host->RunFrame();
    input.QueueEvent({PointerEvent::Kind::Up, 0, p});
    host->RunFrame();
  }
  void Tap(const Node& node) { Tap(CentreOf(node)); }
  // A tap on a switch, then time for its knob to travel.
  void Flip(ToggleController& toggle) {
    Tap(toggle.GetNode());
    host->RunSeconds(0.5f);
  }
  [[nodiscard]] Mixer& TheMixer() const { return world->GetSystem<AudioSystem>().GetMixer(); }
  [[nodiscard]] bool GearShown() const { return panel->Gear->ActiveInHierarchy(); }

  SettingsPanel* panel = nullptr;
  int starts = 0;
  // Well clear of the panel's card and of the HUD: where a press starts the run.
  static constexpr Vec2 ROAD{540.0f, 420.0f};
};

TEST_F(SettingsPanelTest, TheGearOpensThePanelWhichTakesEveryTapAndNeverStartsTheRun) {
  Start();
  ASSERT_TRUE(GearShown()) << "the gear shows while the level waits";
  Tap(*panel->Gear);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(starts, 0) << "the gear is not the road";

  // The card (its title) takes the tap and keeps the panel open; the switches' rows too.
  Node* title = world->FindByName("Title");
  ASSERT_NE(title, nullptr);
  Tap(*title);
  EXPECT_TRUE(panel->IsOpen());
  // Beside the card, over the road: the backdrop swallows the tap and closes the panel.
  Tap(ROAD);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(starts, 0) << "a tap on the open panel reached the road";

  Tap(*panel->Gear);
  Node* done = world->FindByName("Done");
  ASSERT_NE(done, nullptr);
  Tap(*done);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(starts, 0);

  // Closed, the panel lets the road have its press: the run starts, the gear goes.
  const UiHit hit = world->GetSystem<UiSystem>().HitTest(ROAD);
  ASSERT_EQ(hit.Target, nullptr) << "over " << hit.Target->Name();
  Tap(ROAD);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(GearShown()) << "no gear during a ride";
}

TEST_F(SettingsPanelTest, EachSwitchStoresItsStateAndSwitchesItsPartOff) {
  struct Case {
    const char* Name;
    ToggleController* SettingsPanel::*Switch;
    const char* Key;
    bool (*IsOn)(SettingsPanelTest&);
  };
  const Case cases[] = {
      {"Sound", &SettingsPanel::SoundSwitch, PreferenceKeys::Sound,
       [](SettingsPanelTest& t) { return t.TheMixer().IsBusOn(AudioBus::Effects); }},
      {"Music", &SettingsPanel::MusicSwitch, PreferenceKeys::Music,
       [](SettingsPanelTest& t) { return t.TheMixer().IsBusOn(AudioBus::Music); }},
      {"Vibration", &SettingsPanel::VibrationSwitch, PreferenceKeys::Vibration, [](SettingsPanelTest&) {
         const size_t before = HapticAPI::Instance().Feedback().Played().size();
         HapticAPI::Instance().TriggerEnemyKill();
         return HapticAPI::Instance().Feedback().Played().size() == before + 1;
       }},
  };
  Start();
  Tap(*panel->Gear);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ToggleController& toggle = *(panel->*c.Switch);
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(c.IsOn(*this));
    EXPECT_FALSE(Prefs().HasKey(c.Key)) << "nothing stored before the player changes it";
    Flip(toggle);
    EXPECT_FALSE(toggle.isOn);
    EXPECT_EQ(Prefs().GetInt(c.Key, 1), 0);
    EXPECT_FALSE(c.IsOn(*this));
    Flip(toggle);
    EXPECT_TRUE(toggle.isOn);
    EXPECT_EQ(Prefs().GetInt(c.Key, 0), 1);
    EXPECT_TRUE(c.IsOn(*this));
  }
  EXPECT_TRUE(panel->IsOpen()) << "the switches do not close the panel";
  EXPECT_EQ(starts, 0);
}

TEST_F(SettingsPanelTest, TheStoredSettingsAreShownAndAppliedAtStart) {
  struct Case {
    int Sound, Music, Vibration;
  };
  const Case cases[] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Sound) + std::to_string(c.Music) + std::to_string(c.Vibration));
    TearDown();
    SetUp();
    Prefs().SetInt(PreferenceKeys::Sound, c.Sound);
    Prefs().SetInt(PreferenceKeys::Music, c.Music);
    Prefs().SetInt(PreferenceKeys::Vibration, c.Vibration);
    Start();
    EXPECT_EQ(panel->SoundSwitch->isOn, c.Sound == 1);
    EXPECT_EQ(panel->MusicSwitch->isOn, c.Music == 1);
    EXPECT_EQ(panel->VibrationSwitch->isOn, c.Vibration == 1);
    EXPECT_EQ(TheMixer().IsBusOn(AudioBus::Effects), c.Sound == 1);
    EXPECT_EQ(TheMixer().IsBusOn(AudioBus::Music), c.Music == 1);
    EXPECT_EQ(HapticAPI::Instance().IsEnabled(), c.Vibration == 1);
  }
}

}  // namespace
}  // namespace quiver::testing
