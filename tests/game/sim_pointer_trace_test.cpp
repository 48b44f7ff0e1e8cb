/*
 * Checks the text form of recorded pointer input and how it is played back. Traces are formatted
 * and parsed again for exact equality, hand-written and malformed text goes through the parser,
 * and a TracePlayer feeds a World's Input just ahead of the frames it runs. The parser and the
 * file reader both return an optional and describe a failure through an error string, so the tests
 * look at the two together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "tools/sim/PointerTrace.h"

namespace quiver::sim {
namespace {

TEST(PointerTraceTest, ATraceReadsBackExactlyAsWritten) {
  PointerTrace trace;
  // The largest 64-bit unsigned value: reading it through a signed 64-bit number or a double could
  // not give it back.
  trace.Seed = 18446744073709551615ull;
  trace.Screen = Vec2(1170.0f, 2532.5f);  // a phone's, not the runner's own
  const PointerEvent::Kind kinds[] = {PointerEvent::Kind::Down, PointerEvent::Kind::Move, PointerEvent::Kind::Up,
                                      PointerEvent::Kind::Cancel};
  // Frames come out as 1, 4, 7 and 10 and fingers as 0 to 3, so no two events share a field value
  // and a mix-up between them shows.
  for (int i = 0; i < 4; ++i) {
    // Positions that need every digit of a float.
    trace.Events.push_back(
        {1 + i * 3,
         {kinds[i], i, Vec2(540.0f / 7.0f * static_cast<float>(i + 1), 1e-7f + 0.1f * static_cast<float>(i))}});
  }
  std::string error;
  const std::optional<PointerTrace> read = ParsePointerTrace(FormatPointerTrace(trace), error);
  ASSERT_TRUE(read.has_value()) << error;
  EXPECT_EQ(read->Seed, trace.Seed);
  EXPECT_EQ(read->Screen, trace.Screen);
  ASSERT_EQ(read->Events.size(), trace.Events.size());
  // Positions are compared without a tolerance, so the text must carry enough digits to restore
  // the very same float.
  for (size_t i = 0; i < trace.Events.size(); ++i) {
    EXPECT_EQ(read->Events[i].Frame, trace.Events[i].Frame);
    EXPECT_EQ(read->Events[i].Event.Type, trace.Events[i].Event.Type);
    EXPECT_EQ(read->Events[i].Event.FingerId, trace.Events[i].Event.FingerId);
    EXPECT_EQ(read->Events[i].Event.Position, trace.Events[i].Event.Position);
  }
}

TEST(PointerTraceTest, CommentsBlankLinesAndAMissingSeedAreFine) {
  std::string error;
  // The header is only the third line here, and the last line ends in a carriage return that must
  // not spoil the number 20.
  const auto read = ParsePointerTrace("# made by hand\n\nquiver-pointer-trace 1\n# press\n3 down 0 10 20\r\n", error);
  ASSERT_TRUE(read.has_value()) << error;
  EXPECT_FALSE(read->Seed.has_value());
  EXPECT_EQ(read->Screen, Vec2(1080.0f, 1920.0f)) << "a trace without a screen line was recorded headless";
  ASSERT_EQ(read->Events.size(), 1u);
  EXPECT_EQ(read->Events[0].Frame, 3);
}

TEST(PointerTraceTest, BadLinesAreRefusedNamingTheLine) {
  struct Case {
    const char* Text;
    const char* Mentions;
  };
  const Case cases[] = {
      {"", "line 1: not a pointer trace"},
      {"3 down 0 1 2\n", "line 1: not a pointer trace"},
      {"quiver-pointer-trace 2\n", "not a pointer trace"},
      {"quiver-pointer-trace 1\n3 tap 0 1 2\n", "line 2: unknown event 'tap'"},
      {"quiver-pointer-trace 1\n3 down 0 1\n", "line 2: wants"},
      {"quiver-pointer-trace 1\n0 down 0 1 2\n", "at least 1"},
      {"quiver-pointer-trace 1\n5 down 0 1 2\n4 up 0 1 2\n", "line 3: frame 4 comes after frame 5"},
      {"quiver-pointer-trace 1\n3 down -1 1 2\n", "finger"},
      {"quiver-pointer-trace 1\n3 down 0 1 nan\n", "position"},
      {"quiver-pointer-trace 1\nseed -4\n", "seed"},
      {"quiver-pointer-trace 1\nseed 99999999999999999999\n", "seed is out of range"},
      {"quiver-pointer-trace 1\nscreen 1080\n", "line 2: screen wants a width and a height"},
      {"quiver-pointer-trace 1\nscreen 0 1920\n", "screen wants"},
      {"quiver-pointer-trace 1\nscreen 1080 nan\n", "screen wants"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string error;
    EXPECT_FALSE(ParsePointerTrace(c.Text, error).has_value());
    EXPECT_NE(error.find(c.Mentions), std::string::npos) << error;
  }
}

TEST(PointerTraceTest, APlayerQueuesEachEventJustBeforeItsFrameAtTheRecordedScreenSize) {
  PointerTrace trace;
  trace.Screen = Vec2(600.0f, 800.0f);
  trace.Events = {{2, {PointerEvent::Kind::Down, 0, Vec2(10.0f, 20.0f)}},
                  {2, {PointerEvent::Kind::Move, 0, Vec2(30.0f, 20.0f)}},
                  {5, {PointerEvent::Kind::Up, 0, Vec2(30.0f, 20.0f)}}};
  TracePlayer player(trace);
  World world;
  Input& input = world.GetSystem<Input>();
  std::vector<int64_t> applied;
  // Input reports the frame in which an event takes effect, so the list shows when events were
  // applied, not when they were queued.
  input.OnEventApplied = [&applied](int64_t frame, const PointerEvent&) { applied.push_back(frame); };
  for (int64_t frame = 1; frame <= 6; ++frame) {
    input.SetScreenSize(Vec2(1170.0f, 2532.0f));  // the host's own screen, every frame
    // Feed is told the number of the frame about to run and must come before Frame, or that frame
    // would miss its events. The size was overwritten just above, so the next check fails unless
    // Feed restores the recorded one, also on frames without events and after the last event.
    player.Feed(input, world.GetTime().FrameCount + 1);
    EXPECT_EQ(input.ScreenSize(), trace.Screen);
    world.Frame(1.0f / 60.0f);
  }
  EXPECT_EQ(applied, (std::vector<int64_t>{2, 2, 5}));
  EXPECT_TRUE(player.Finished());
}

TEST(PointerTraceTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
  std::string error;
  EXPECT_FALSE(ReadPointerTrace("/nonexistent/run.trace", error).has_value());
  EXPECT_NE(error.find("/nonexistent/run.trace"), std::string::npos) << error;
}

}  // namespace
}  // namespace quiver::sim
