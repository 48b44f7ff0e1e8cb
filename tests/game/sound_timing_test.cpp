// The sound a run makes, heard through quiver-sim's --audio file: each effect starts at the moment
// of the event that causes it, nothing sounds without a cause, and the settings switch sound,
// music and vibration off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/scene/World.h"
#include "game/audio/SoundDirector.h"
#include "game/base/PreferenceKeys.h"
#include "game/services/HapticAPI.h"
#include "shipped_levels_fixture.h"
#include "sim_fixture.h"

namespace quiver::testing {
namespace {

constexpr int RATE = Mixer::DEFAULT_SAMPLE_RATE;
constexpr double FRAME = 1.0 / 60.0;
// Two steps of 16 bits: quieter than this is silence (a sound's very first sample is 0).
constexpr float SILENCE = 2.0f / 32767.0f;

// What one run leaves behind, copied out so that it outlives the runner and its world. The tests
// set the cues the game raised against the samples that reached the file.
struct Ride {
  std::vector<sim::LevelReport> Reports;
  std::vector<SoundDirector::Cue> Cues;
  std::vector<size_t> SoundLengths;  // samples, by sound id
  size_t Haptics = 0;
  size_t LightImpacts = 0;  // the game's own count of kills, through the haptics
  WavData Wav;
};

// Music is off unless a test asks for it, because a song playing throughout would defeat the check
// that nothing sounds without a cue.
struct Switches {
  bool Sound = true;
  bool Music = false;
  bool Vibration = true;
};

class SoundTimingTest : public SimTest {
 protected:
  // Plays one shipped level and gathers its results. The order matters: the preferences are
  // written before the runner exists, the cues, sound lengths and haptics are copied while it is
  // alive, and the sound file is read once it is gone.
  Ride Play(int levelFile, const char* bot, const std::vector<std::string>& remote, Switches switches) {
    {
      // This is the folder the run gets as DataDir, so the game meets these switches as settings
      // saved earlier.
      FilePreferenceStore prefs(dir + "/preferences.txt");
      prefs.SetInt(PreferenceKeys::Sound, switches.Sound ? 1 : 0);
      prefs.SetInt(PreferenceKeys::Music, switches.Music ? 1 : 0);
      prefs.SetInt(PreferenceKeys::Vibration, switches.Vibration ? 1 : 0);
    }
    sim::SimOptions options;
    options.LevelFile = (ShippedLevelsFolder() / ("Level_" + std::to_string(levelFile) + ".json")).string();
    options.Bot = bot;
    options.RemotePairs = remote;
    options.DataDir = dir;
    options.AudioPath = dir + "/ride.wav";

    Ride ride;
    ResetFacades();
    {
      sim::SimRunner runner(options);
      EXPECT_EQ(runner.Run(), sim::EXIT_RUN_OK) << runner.Error();
      ride.Reports = runner.Reports();
      if (auto* director = runner.GetWorld()->FindObjectOfType<SoundDirector>()) ride.Cues = director->Cues();
      Mixer& mixer = runner.GetWorld()->GetSystem<AudioSystem>().GetMixer();
      // Ids run from 0 without gaps, so a position in SoundLengths is the sound's id. The timing
      // test relies on this when it uses a cue's GameSound value as the index.
      for (size_t id = 0; id < mixer.SoundCount(); ++id)
        ride.SoundLengths.push_back(mixer.Samples(static_cast<SoundId>(id)).size());
      const std::vector<sdk::HapticKind>& played = HapticAPI::Instance().Feedback().Played();
      ride.Haptics = played.size();
      ride.LightImpacts = static_cast<size_t>(std::count(played.begin(), played.end(), sdk::HapticKind::LightImpact));
    }
    ResetFacades();
    std::ifstream file(options.AudioPath, std::ios::binary);
    // A file that could not be opened gives an empty byte vector; callers check Wav.Ok() before
    // they use the samples.
    ride.Wav = DecodeWav16(std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {}));
    return ride;
  }

  // Gives the first event of that name, or nullopt if the report has none, so a missing event is
  // not mistaken for one at 0 seconds.
  static std::optional<double> EventTime(const sim::LevelReport& report, const std::string& name) {
    for (const sim::LevelEventRecord& e : report.Events) {
      if (e.Event == name) return e.Time;
    }
    return std::nullopt;
  }
  // Rounds to the nearest sample, since cutting off would move a time that floating point puts
  // just below a whole sample one sample too early. The time must not be negative, as the result
  // is unsigned.
  static size_t SampleAt(double seconds) { return static_cast<size_t>(std::llround(seconds * RATE)); }
};

struct RideCase {
  const char* Name;
  int LevelFile;
  const char* Bot;
  std::vector<std::string> Remote;
  const char* Outcome;
  const char* EndEvent;
  GameSound EndSound;
  std::vector<GameSound> Heard;  // sounds the ride must make along the way
};

// Levels 1 and 3 both appear twice. Level 1 ends at the bosses or, with the remote value, on the
// bonus run; level 3 is lost at the bosses with one bot and on the track with the other. The list
// is built once, and the reference stays valid for the rest of the program.
const std::vector<RideCase>& RideCases() {
  static const std::vector<RideCase> cases{
      {"won at the bosses",
       1,
       "straight",
       {},
       "won",
       "LevelFinished",
       GameSound::LastBossDown,
       {GameSound::BlueGate, GameSound::EnemyStruck, GameSound::EnemyKilled, GameSound::Coins, GameSound::Throw,
        GameSound::Popup}},
      {"lost at the bosses",
       3,
       "straight",
       {},
       "lost",
       "LevelFailed",
       GameSound::LevelLost,
       {GameSound::EnemyStruck, GameSound::Throw, GameSound::Popup}},
      {"lost on the track",
       3,
       "random",
       {},
       "lost",
       "LevelFailed",
       GameSound::LevelLost,
       {GameSound::RedGate, GameSound::Popup}},
      {"won on the bonus run",
       1,
       "straight",
       {"EndOfLevelType=1"},
       "won",
       "LevelFinished",
       GameSound::LastBossDown,
       {GameSound::BlueGate, GameSound::MultiplierPlatform, GameSound::Popup}},
  };
  return cases;
}

TEST_F(SoundTimingTest, EachSoundStartsInTheFileAtTheMomentOfItsEventAndNothingSoundsWithoutOne) {
  for (const RideCase& c : RideCases()) {
    SCOPED_TRACE(c.Name);
    const Ride ride = Play(c.LevelFile, c.Bot, c.Remote, Switches{});
    ASSERT_EQ(ride.Reports.size(), 1u);
    const sim::LevelReport& report = ride.Reports.front();
    EXPECT_EQ(report.Outcome, c.Outcome);
    ASSERT_TRUE(ride.Wav.Ok()) << ride.Wav.Error;
    EXPECT_EQ(ride.Wav.SampleRate, RATE);
    const std::vector<float>& wav = ride.Wav.Samples;
    EXPECT_GE(wav.size(), SampleAt(report.GameSeconds)) << "the file covers the level";

    // The level's end sounds in the frame the report saw it.
    const std::optional<double> end = EventTime(report, c.EndEvent);
    ASSERT_TRUE(end.has_value());
    // Half a frame is about 8.3 ms, so a cue in the event's own frame matches while one from a
    // neighbouring frame, 16.7 ms away, does not.
    const auto endCue = std::find_if(ride.Cues.begin(), ride.Cues.end(), [&](const SoundDirector::Cue& cue) {
      return cue.Sound == c.EndSound && std::fabs(cue.Time - *end) < FRAME * 0.5;
    });
    EXPECT_NE(endCue, ride.Cues.end()) << GameSoundName(c.EndSound) << " at " << *end << " s";
    // One kill sound for every enemy the game itself saw die (each gives a light pulse).
    const auto kills = std::count_if(ride.Cues.begin(), ride.Cues.end(),
                                     [](const SoundDirector::Cue& cue) { return cue.Sound == GameSound::EnemyKilled; });
    EXPECT_EQ(static_cast<size_t>(kills), ride.LightImpacts);
    for (GameSound sound : c.Heard) {
      EXPECT_TRUE(std::any_of(ride.Cues.begin(), ride.Cues.end(),
                              [sound](const SoundDirector::Cue& cue) { return cue.Sound == sound; }))
          << "no " << GameSoundName(sound);
    }

    // Every cue starts in the file at its own time: silence (or what sounded before) up to it, its
    // first samples within a few milliseconds of it.
    std::vector<bool> covered(wav.size(), false);
    for (const SoundDirector::Cue& cue : ride.Cues) {
      // A negative time has no place in the file, and SampleAt would turn it into a huge index.
      if (cue.Time < 0.0) continue;
      const size_t from = SampleAt(cue.Time);
      const size_t length = ride.SoundLengths[static_cast<size_t>(cue.Sound)];
      // Marks the whole length of the sound, with two samples to spare at either end for rounding.
      // The test on from keeps the unsigned subtraction from wrapping: a cue at sample 1 is marked
      // from 0.
      for (size_t i = from > 2 ? from - 2 : 0; i < std::min(wav.size(), from + length + 2); ++i) covered[i] = true;
      const size_t soon = std::min(wav.size(), from + static_cast<size_t>(RATE / 200));  // 5 ms
      bool heard = false;
      for (size_t i = from; i < soon && !heard; ++i) heard = std::fabs(wav[i]) > SILENCE;
      // A cue that falls at or after the end of the file cannot be heard in it and is let through.
      EXPECT_TRUE(heard || from >= wav.size())
          << GameSoundName(cue.Sound) << " at " << cue.Time << " s is not heard then";
    }
    size_t stray = 0;
    double firstStray = -1.0;
    for (size_t i = 0; i < wav.size(); ++i) {
      if (!covered[i] && std::fabs(wav[i]) > SILENCE) {
        // The count is compared before it is raised, so only the first stray sample sets the time
        // shown in the message.
        if (stray++ == 0) firstStray = static_cast<double>(i) / RATE;
      }
    }
    EXPECT_EQ(stray, 0u) << "sound with no event to cause it, first at " << firstStray << " s";
  }
}

TEST_F(SoundTimingTest, TheSwitchesSilenceEffectsMusicAndVibration) {
  struct Case {
    const char* Name;
    Switches Set;
  };
  // The order counts: "effects only" must run before "everything", which is compared with the
  // samples kept from it.
  const Case cases[] = {
      {"all off", {false, false, false}},
      {"music only", {false, true, false}},
      {"effects only", {true, false, true}},
      {"everything", {true, true, true}},
  };
  const size_t loop = SampleAt(8.0);
  std::optional<std::vector<float>> effectsOnly;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Ride ride = Play(1, "straight", {}, c.Set);
    ASSERT_TRUE(ride.Wav.Ok()) << ride.Wav.Error;
    const std::vector<float>& wav = ride.Wav.Samples;
    // More than two loops of 8 seconds are needed so that at least one whole loop can be compared
    // with the next. The check also keeps max_element from being dereferenced on an empty file.
    ASSERT_GT(wav.size(), loop * 2);
    // The strongest sample may be a negative one, so values are compared by size without their
    // sign, and the outer fabs turns the one found into a level.
    const float peak = std::fabs(
        *std::max_element(wav.begin(), wav.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_EQ(peak > SILENCE, c.Set.Sound || c.Set.Music);
    EXPECT_EQ(ride.Haptics > 0, c.Set.Vibration) << ride.Haptics << " haptics played";
    // Cues are recorded even with all switches off, so silence in the file has to come from the
    // switches and not from a game that raised no sounds.
    EXPECT_EQ(ride.Cues.empty(), false) << "the game's events still happen";
    if (c.Set.Music && !c.Set.Sound) {
      // Only the song: the file repeats itself every loop.
      size_t differ = 0;
      // Samples are compared for exact equality, so a single effect leaking into the song would
      // show. The bound is written as i + loop so that nothing is subtracted from an unsigned
      // size.
      for (size_t i = 0; i + loop < wav.size(); ++i) differ += wav[i] != wav[i + loop] ? 1 : 0;
      EXPECT_EQ(differ, 0u);
    }
    if (c.Set.Sound && !c.Set.Music) effectsOnly = wav;
    if (c.Set.Sound && c.Set.Music && effectsOnly) {
      EXPECT_NE(wav, *effectsOnly) << "the music adds to the effects";
    }
  }
}

}  // namespace
}  // namespace quiver::testing
