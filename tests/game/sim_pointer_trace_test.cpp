#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/sim/PointerTrace.h"

namespace quiver::sim {
namespace {

TEST(PointerTraceTest, ATraceReadsBackExactlyAsWritten) {
  PointerTrace trace;
  trace.Seed = 18446744073709551615ull;
  const PointerEvent::Kind kinds[] = {PointerEvent::Kind::Down, PointerEvent::Kind::Move, PointerEvent::Kind::Up,
                                      PointerEvent::Kind::Cancel};
  for (int i = 0; i < 4; ++i) {
    // Positions that need every digit of a float.
    trace.Events.push_back({1 + i * 3, {kinds[i], i, Vec2(540.0f / 7.0f * static_cast<float>(i + 1), 1e-7f + 0.1f * static_cast<float>(i))}});
  }
  std::string error;
  const std::optional<PointerTrace> read = ParsePointerTrace(FormatPointerTrace(trace), error);
  ASSERT_TRUE(read.has_value()) << error;
  EXPECT_EQ(read->Seed, trace.Seed);
  ASSERT_EQ(read->Events.size(), trace.Events.size());
  for (size_t i = 0; i < trace.Events.size(); ++i) {
    EXPECT_EQ(read->Events[i].Frame, trace.Events[i].Frame);
    EXPECT_EQ(read->Events[i].Event.Type, trace.Events[i].Event.Type);
    EXPECT_EQ(read->Events[i].Event.FingerId, trace.Events[i].Event.FingerId);
    EXPECT_EQ(read->Events[i].Event.Position, trace.Events[i].Event.Position);
  }
}

TEST(PointerTraceTest, CommentsBlankLinesAndAMissingSeedAreFine) {
  std::string error;
  const auto read = ParsePointerTrace("# made by hand\n\nquiver-pointer-trace 1\n# press\n3 down 0 10 20\r\n", error);
  ASSERT_TRUE(read.has_value()) << error;
  EXPECT_FALSE(read->Seed.has_value());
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string error;
    EXPECT_FALSE(ParsePointerTrace(c.Text, error).has_value());
    EXPECT_NE(error.find(c.Mentions), std::string::npos) << error;
  }
}

TEST(PointerTraceTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
  std::string error;
  EXPECT_FALSE(ReadPointerTrace("/nonexistent/run.trace", error).has_value());
  EXPECT_NE(error.find("/nonexistent/run.trace"), std::string::npos) << error;
}

}  // namespace
}  // namespace quiver::sim
