/*
 * Checks the sound code through plain sample buffers: shapes become samples, a mixer adds them up,
 * and a WAV writer and reader pass them through bytes. The synth tests share one table of shapes.
 * Each mixer test gets a fresh mixer and compares what it renders with the mixer's own stored
 * samples times a fixed gain. Time there passes in rendered frames, so the frame counts and the
 * order of play, switch and render calls decide what must be heard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Random.h"

namespace quiver {
namespace {

constexpr int RATE = 22050;

// Absolute values make a negative swing count too. An empty vector gives 0, so a silence check on
// an empty slice would pass.
float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

struct ShapeCase {
  const char* Name;
  SoundShape Shape;
};

// Each shape uses a different waveform, and both tests that loop over this table run all four.
// Designated initializers must keep the order in which SoundShape declares its members.
const ShapeCase SHAPES[] = {
    {"a sine blip", {.Wave = Waveform::Sine, .StartHz = 1000.0f, .Seconds = 0.05f, .Volume = 0.4f}},
    {"a square sweep", {.Wave = Waveform::Square, .StartHz = 200.0f, .EndHz = 50.0f, .Seconds = 0.2f, .Volume = 0.5f}},
    {"noise with a slow attack",
     {.Wave = Waveform::Noise, .Seconds = 0.4f, .Attack = 0.12f, .Decay = 0.2f, .Volume = 0.3f}},
    {"a four-note jingle",
     {.Wave = Waveform::Triangle,
      .StartHz = 523.0f,
      .Seconds = 0.6f,
      .Volume = 0.5f,
      .Noise = 0.1f,
      .VibratoHz = 6.0f,
      .VibratoDepth = 0.01f,
      .Steps = 4,
      .StepSeconds = 0.11f,
      .Semitones = {0, 4, 7, 12}}},
};

TEST(Synth, EverySoundLastsItsLengthStaysUnderItsVolumeAndEndsSilent) {
  for (const ShapeCase& c : SHAPES) {
    SCOPED_TRACE(c.Name);
    const std::vector<float> samples = Synthesize(c.Shape, RATE);
    // The length is cut, not rounded: 0.05 s at 22050 is 1102.5, so the sine blip must have 1102
    // samples.
    EXPECT_EQ(samples.size(), static_cast<size_t>(c.Shape.Seconds * RATE));
    EXPECT_LE(Peak(samples), c.Shape.Volume + 1e-5f);
    // The upper limit alone would let a silent or nearly silent sound pass.
    EXPECT_GT(Peak(samples), c.Shape.Volume * 0.3f);
    // It starts and stops at zero, so starting or ending it never clicks.
    EXPECT_EQ(samples.front(), 0.0f);
    EXPECT_LT(std::fabs(samples.back()), c.Shape.Volume * 0.01f);
  }
}

TEST(Synth, MakesTheSameSamplesEveryTimeAndNeverDrawsFromTheGamesRandomSource) {
  Random::Shared().Seed(7);
  // A separate generator with the same seed tells which number the shared one must still give
  // first after all the sounds are made. One draw during synthesis would shift it.
  const uint32_t expected = Random(7).NextU32();
  for (const ShapeCase& c : SHAPES) {
    EXPECT_EQ(Synthesize(c.Shape, RATE), Synthesize(c.Shape, RATE)) << c.Name;
  }
  EXPECT_EQ(Random::Shared().NextU32(), expected) << "making sounds moved the game's random source";
}

TEST(Synth, ALoopWrapsANoteThatRunsPastItsEndToItsStart) {
  const std::vector<SoundShape> shapes{{.Wave = Waveform::Sine, .StartHz = 440.0f, .Seconds = 0.2f, .Volume = 0.5f}};
  // The note starts at 0.9 s and lasts 0.2 s in a loop of 1 s, so its last 0.1 s must land at the
  // loop's start.
  const std::vector<float> loop = SynthesizeLoop(shapes, {{0.9f, 0.0f, 0}}, 1.0f, RATE);
  ASSERT_EQ(loop.size(), static_cast<size_t>(RATE));
  // A tenth is 2205 samples, so the slices below cover 0 to 0.05 s, 0.2 to 0.8 s and 0.9 to 1 s.
  const auto tenth = static_cast<size_t>(RATE / 10);
  const auto slice = [&loop](size_t from, size_t to) {
    return std::vector<float>(loop.begin() + static_cast<long>(from), loop.begin() + static_cast<long>(to));
  };
  EXPECT_GT(Peak(slice(0, tenth / 2)), 0.1f) << "the note's second half is at the loop's start";
  EXPECT_EQ(Peak(slice(tenth * 2, tenth * 8)), 0.0f) << "nothing between the note's end and its start";
  EXPECT_GT(Peak(slice(tenth * 9, loop.size())), 0.1f);
}

// A mixer with two short effects and a song; what it should play is read back from its own samples.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    blip = mixer.AddSound({.Wave = Waveform::Sine, .StartHz = 441.0f, .Seconds = 0.01f, .Volume = 0.5f});
    other = mixer.AddSound({.Wave = Waveform::Square, .StartHz = 300.0f, .Seconds = 0.02f, .Volume = 0.3f});
    song = mixer.AddLoop({{.Wave = Waveform::Triangle, .StartHz = 220.0f, .Seconds = 0.05f, .Volume = 0.4f}},
                         {{0.0f, 0.0f, 0}}, 0.1f);
  }
  std::vector<float> Render(int frames) {
    // Filled with 9, which no expected output contains, so a frame that Render leaves unwritten
    // fails the comparison instead of passing as silence.
    std::vector<float> out(static_cast<size_t>(frames), 9.0f);
    mixer.Render(out.data(), frames);
    return out;
  }
  // The gain expected on everything the mixer puts out; it has to match the mixer's own.
  static constexpr float MASTER = 0.8f;

  Mixer mixer{RATE};
  SoundId blip = 0, other = 0, song = 0;
};

TEST_F(MixerTest, APlayedSoundStartsAtTheNextRenderAndEndsWithItsSamples) {
  EXPECT_EQ(Render(50), std::vector<float>(50, 0.0f)) << "silence until something plays";
  mixer.Play(blip, 1.0f);
  const std::vector<float>& samples = mixer.Samples(blip);
  // The 20 extra frames show that the voice stops after its last sample and is no longer counted.
  const std::vector<float> out = Render(static_cast<int>(samples.size()) + 20);
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_FLOAT_EQ(out[i], samples[i] * MASTER) << i;
  for (size_t i = samples.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(mixer.PlayingVoices(), 0u);
}

TEST_F(MixerTest, TwoSoundsAddUpAndOneAskedTwiceBeforeARenderStartsOnce) {
  mixer.Play(blip);
  mixer.Play(blip);
  mixer.Play(other, 0.5f);
  EXPECT_EQ(mixer.PlayingVoices(), 2u);
  // 100 frames end before either sound does (the blip has 220), so both sample arrays can be
  // indexed all the way.
  const std::vector<float> out = Render(100);
  const std::vector<float>& a = mixer.Samples(blip);
  const std::vector<float>& b = mixer.Samples(other);
  for (size_t i = 0; i < 100; ++i) ASSERT_NEAR(out[i], (a[i] + b[i] * 0.5f) * MASTER, 1e-6f) << i;
}

TEST_F(MixerTest, SwitchingABusOffSilencesItAndALoopComesBackWhereItWouldBe) {
  mixer.PlayLoop(song, AudioBus::Music);
  // A second mixer plays the same song for 6000 frames with no switching, which gives the samples
  // to expect at every point of the timeline.
  const std::vector<float> reference = [] {
    Mixer alone(RATE);
    const SoundId id = alone.AddLoop(
        {{.Wave = Waveform::Triangle, .StartHz = 220.0f, .Seconds = 0.05f, .Volume = 0.4f}}, {{0.0f, 0.0f, 0}}, 0.1f);
    alone.PlayLoop(id, AudioBus::Music);
    std::vector<float> out(6000);
    alone.Render(out.data(), 6000);
    return out;
  }();
  const std::vector<float> first = Render(2000);
  mixer.SetBusOn(AudioBus::Music, false);
  mixer.Play(blip);  // effects still play
  const std::vector<float> muted = Render(2000);
  mixer.SetBusOn(AudioBus::Music, true);
  const std::vector<float> back = Render(2000);
  EXPECT_EQ(first, std::vector<float>(reference.begin(), reference.begin() + 2000));
  const std::vector<float>& blipSamples = mixer.Samples(blip);
  for (size_t i = 0; i < 2000; ++i)
    ASSERT_FLOAT_EQ(muted[i], i < blipSamples.size() ? blipSamples[i] * MASTER : 0.0f) << i;
  // The song's position moves on while muted: the last part must equal frames 4000 to 5999 of the
  // reference. A paused song would resume at 2000, a restarted one at 0.
  EXPECT_EQ(back, std::vector<float>(reference.begin() + 4000, reference.end()));
  EXPECT_EQ(mixer.PlayingVoices(), 1u) << "one copy of the song, however often it is asked for";
  mixer.PlayLoop(song, AudioBus::Music);
  EXPECT_EQ(mixer.PlayingVoices(), 1u);
}

TEST_F(MixerTest, EffectsOffDropsWhatPlaysAndWhatIsAskedFor) {
  mixer.Play(other);
  (void)Render(10);
  // Only 10 frames of the sound have been rendered, so it is cut off midway, and the voice count
  // must drop before another render.
  mixer.SetBusOn(AudioBus::Effects, false);
  mixer.Play(blip);
  EXPECT_EQ(mixer.PlayingVoices(), 0u);
  EXPECT_EQ(Render(100), std::vector<float>(100, 0.0f));
}

TEST_F(MixerTest, ManySoundsAtOnceKeepTheNewestAndStayWithinFullScale) {
  mixer.PlayLoop(song, AudioBus::Music, 1.0f);
  for (size_t i = 0; i < Mixer::MAX_VOICES * 3; ++i) {
    // Volume 4 drives the blip's peak to about 0.5 * 4 * 0.8 = 1.6, past full scale, so the output
    // has to be limited. The one-frame render keeps repeats from merging into one start.
    mixer.Play(i % 2 == 0 ? blip : other, 4.0f);
    (void)Render(1);  // each starts on its own
  }
  EXPECT_EQ(mixer.PlayingVoices(), Mixer::MAX_VOICES);
  const std::vector<float> out = Render(400);
  EXPECT_LE(Peak(out), 1.0f);
  EXPECT_EQ(Peak(out), 1.0f) << "loud enough to be held at full scale";
}

TEST(WavFile, KeepsTheSamplesToSixteenBitsAndTheRate) {
  // 2 and -3 lie outside the range and must come back as 1 and -1; the others may be off by one
  // 16-bit step.
  const std::vector<float> samples{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f, 0.25f};
  const std::vector<unsigned char> bytes = EncodeWav16(samples, RATE);
  EXPECT_EQ(bytes.size(), 44u + samples.size() * 2);
  const WavData wav = DecodeWav16(bytes);
  ASSERT_TRUE(wav.Ok()) << wav.Error;
  EXPECT_EQ(wav.SampleRate, RATE);
  ASSERT_EQ(wav.Samples.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_NEAR(wav.Samples[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0f / 32767.0f) << i;
  }
}

TEST(WavFile, RefusesWhatItDoesNotWrite) {
  // Two samples make 48 bytes: a 44-byte header and 4 bytes of data. Each case below changes one
  // header byte of a fresh copy.
  const std::vector<unsigned char> good = EncodeWav16({0.1f, 0.2f}, RATE);
  struct Case {
    const char* Name;
    size_t At;
    unsigned char Byte;
    const char* Error;
  };
  const Case cases[] = {
      {"not RIFF", 0, 'X', "not a RIFF/WAVE file"},
      {"stereo", 22, 2, "not 16-bit mono PCM"},
      {"8 bits", 34, 8, "not 16-bit mono PCM"},
      {"a data chunk longer than the file", 41, 0x7F, "a chunk runs past the end of the file"},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = good;
    bytes[c.At] = c.Byte;
    EXPECT_EQ(DecodeWav16(bytes).Error, c.Error) << c.Name;
  }
  // The first 36 bytes end just before the data chunk's own header, so the reader finds a valid
  // format but no samples.
  EXPECT_EQ(DecodeWav16(std::vector<unsigned char>(good.begin(), good.begin() + 36)).Error, "no data chunk");
}

}  // namespace
}  // namespace quiver
