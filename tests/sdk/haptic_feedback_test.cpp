/*
 * Drives HapticFeedback through Play and watches the three places a play ends up: its own record,
 * the log and the backend. Two tests build it without a backend, so recording and logging must
 * work with nothing behind them. The third passes in a RecordingBackend to see when the calls
 * arrive.
 */
#include "sdk/haptics/HapticFeedback.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace quiver::sdk {
namespace {

class RecordingBackend final : public HapticBackend {
 public:
  // HapticFeedback takes ownership of the backend, so the plays go into a vector that the test
  // keeps and can still read. That vector must outlive the backend.
  explicit RecordingBackend(std::vector<HapticKind>& played) : _played(played) {}
  void Play(HapticKind kind) override { _played.push_back(kind); }

 private:
  std::vector<HapticKind>& _played;
};

TEST(HapticFeedback, RecordsEveryPlayInOrderAndCountsEachKind) {
  HapticFeedback haptics;
  const std::vector<HapticKind> sequence = {HapticKind::HeavyImpact, HapticKind::LightImpact, HapticKind::LightImpact,
                                            HapticKind::Success,     HapticKind::HeavyImpact, HapticKind::LightImpact};
  for (HapticKind kind : sequence) haptics.Play(kind);
  EXPECT_EQ(haptics.Played(), sequence);
  EXPECT_EQ(haptics.Count(HapticKind::LightImpact), 3);
  EXPECT_EQ(haptics.Count(HapticKind::HeavyImpact), 2);
  EXPECT_EQ(haptics.Count(HapticKind::Success), 1);
  EXPECT_EQ(haptics.Count(HapticKind::Warning), 0);

  haptics.ClearRecord();
  EXPECT_TRUE(haptics.Played().empty());
  EXPECT_EQ(haptics.Count(HapticKind::LightImpact), 0);
}

TEST(HapticFeedback, WritesADebugLineNamingEachKind) {
  struct Case {
    HapticKind kind;
    const char* line;
  };
  const Case cases[] = {
      {HapticKind::LightImpact, "Haptic feedback: light impact"},
      {HapticKind::HeavyImpact, "Haptic feedback: heavy impact"},
      {HapticKind::Success, "Haptic feedback: success"},
      {HapticKind::Warning, "Haptic feedback: warning"},
  };
  for (const Case& c : cases) {
    // A new capture and a new HapticFeedback for each case mean that the single line found can
    // only come from this Play.
    LogCapture capture;
    HapticFeedback().Play(c.kind);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Debug);
    EXPECT_EQ(capture.Lines()[0].text, c.line);
  }
}

TEST(HapticFeedback, HandsEveryPlayToItsBackendAtOnce) {
  std::vector<HapticKind> vibrated;
  HapticFeedback haptics(std::make_unique<RecordingBackend>(vibrated));
  haptics.Play(HapticKind::Warning);
  // Checking between the two plays rules out a queue that is emptied later. The second play
  // repeats the same kind, so merging equal neighbours would leave the size at 1.
  EXPECT_EQ(vibrated, std::vector<HapticKind>{HapticKind::Warning});
  haptics.Play(HapticKind::Warning);
  EXPECT_EQ(vibrated.size(), 2u);
}

}  // namespace
}  // namespace quiver::sdk
