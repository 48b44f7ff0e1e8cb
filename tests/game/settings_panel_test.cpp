// The settings panel behind the gear of the main HUD: what it blocks, what its switches store and
// what they switch off.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Gameplay.h"
#include "game/base/PreferenceKeys.h"
#include "game/services/HapticAPI.h"
#include "game/core/SettingsPanel.h"
#include "game/ui/ToggleController.h"
#include "interface_pictures.h"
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
      {"Vibration", &SettingsPanel::VibrationSwitch, PreferenceKeys::Vibration,
       [](SettingsPanelTest&) {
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

// The gear reads as a light gear on its dark disc; the open panel dims the screen around its card,
// and a switch turned off looks different from one turned on.
TEST_F(SettingsPanelTest, TheGearAndThePanelAreDrawn) {
  InterfacePictures pictures;
  if (!pictures.Open()) GTEST_SKIP() << "no offscreen GL on this machine";
  Start();
  const auto light = [](Rgba p) { return p.R > 180 && p.G > 180 && p.B > 180; };
  const auto dark = [](Rgba p) { return p.R < 60 && p.G < 60 && p.B < 90; };
  const Image closed = pictures.Shoot(*world, 1080, 1920, "QUIVER_SETTINGS_SHOTS", "settings-gear.png");
  const float metal = Share(closed, *panel->Gear, light);
  EXPECT_GT(metal, 0.25f) << "the gear's light metal";
  EXPECT_LT(metal, 0.75f) << "with its dark disc and hole around and in it";

  Tap(*panel->Gear);
  Flip(*panel->MusicSwitch);
  const Image open = pictures.Shoot(*world, 1080, 1920, "QUIVER_SETTINGS_SHOTS", "settings-panel.png");
  Node* card = world->FindByName("Card");
  ASSERT_NE(card, nullptr);
  EXPECT_GT(Share(open, *card, dark), 0.6f) << "the dark card";
  const auto differ = [&](const ToggleController& a, const ToggleController& b) {
    const UiRect ra = a.GetNode().GetComponent<RectTransform>()->ScreenRect();
    const UiRect rb = b.GetNode().GetComponent<RectTransform>()->ScreenRect();
    int different = 0;
    for (int y = 0; y < static_cast<int>(ra.Height()); ++y) {
      for (int x = 0; x < static_cast<int>(ra.Width()); ++x) {
        const Rgba pa = open.At(static_cast<int>(ra.Min.x) + x, open.Height - 1 - (static_cast<int>(ra.Min.y) + y));
        const Rgba pb = open.At(static_cast<int>(rb.Min.x) + x, open.Height - 1 - (static_cast<int>(rb.Min.y) + y));
        different += std::abs(pa.R - pb.R) + std::abs(pa.G - pb.G) + std::abs(pa.B - pb.B) > 60 ? 1 : 0;
      }
    }
    return different;
  };
  const UiRect area = panel->SoundSwitch->GetNode().GetComponent<RectTransform>()->ScreenRect();
  const int pixels = static_cast<int>(area.Width() * area.Height());
  EXPECT_GT(differ(*panel->SoundSwitch, *panel->MusicSwitch), pixels / 4) << "off looks unlike on";
  EXPECT_LT(differ(*panel->SoundSwitch, *panel->VibrationSwitch), pixels / 50) << "two switches on look alike";
}

}  // namespace
}  // namespace quiver::testing
