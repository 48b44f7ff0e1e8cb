/*
 * Checks how ParseAdScript turns a comma-separated text into an AdScript, or into an error when a
 * piece cannot be read. Accepted texts are compared with whole scripts, so a setting that changes
 * without being named is noticed too. Refused texts must give no script and an error that contains
 * the offending piece. The remaining tests cover parsing on top of a base script and the
 * difference between scripted outcomes and the player mode.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/ads/AdScript.h"

namespace quiver::sdk {
namespace {

// Starts from the default script, so an expected value states only what differs from it. The
// parameter is a plain function pointer, which means the lambdas passed in cannot capture
// anything.
AdScript With(void (*edit)(AdScript&)) {
  AdScript script;
  edit(script);
  return script;
}

TEST(AdScriptParsing, ReadsEveryOutcomeSettingAndLengthInAnyOrder) {
  struct Case {
    const char* text;
    AdScript expected;
  };
  // Several cases end at the default script, where the outcome is Player and the interstitial is
  // ready. An empty piece between two commas is skipped.
  const Case cases[] = {
      {"", AdScript{}},
      {"pays", With([](AdScript& s) { s.Rewarded = RewardedOutcome::Pays; })},
      {"closes-early", With([](AdScript& s) { s.Rewarded = RewardedOutcome::ClosesEarly; })},
      {"rewarded=fails", With([](AdScript& s) { s.Rewarded = RewardedOutcome::Fails; })},
      {" unavailable , interstitial=none ", With([](AdScript& s) {
         // The spaces around the pieces in this text are ignored.
         s.Rewarded = RewardedOutcome::Unavailable;
         s.InterstitialReady = false;
       })},
      {"init=2.5,load=0,video=3,close=1", With([](AdScript& s) {
         s.InitializationSeconds = 2.5f;
         // Zero is a valid length and must not be taken for a missing value.
         s.LoadSeconds = 0.0f;
         s.VideoSeconds = 3.0f;
         s.CloseDelaySeconds = 1.0f;
       })},
      {"pays,player", AdScript{}},  // the later word wins
      {"interstitial=none,,interstitial=ready", AdScript{}},
  };
  for (const Case& c : cases) {
    const AdScriptParse parsed = ParseAdScript(c.text);
    // The next line dereferences the optional, so a failed parse has to stop the test here.
    ASSERT_TRUE(parsed.Script.has_value()) << c.text << ": " << parsed.Error;
    EXPECT_EQ(*parsed.Script, c.expected) << c.text;
    EXPECT_TRUE(parsed.Error.empty());
  }
}

TEST(AdScriptParsing, RefusesWhatItCannotReadAndSaysWhichPiece) {
  struct Case {
    const char* text;
    const char* named;  // the error names this piece
  };
  // A bad word is named by its value and a bad number by its key. Exponents are refused, and so is
  // a number of plain digits that is too large.
  const Case cases[] = {
      {"pay", "pay"},
      {"rewarded=sometimes", "sometimes"},
      {"interstitial=maybe", "maybe"},
      {"init=-1", "init"},
      {"video=abc", "video"},
      {"close=", "close"},
      {"load=1e3", "load"},
      {"init=99999999", "init"},
      {"speed=2", "speed"},
  };
  for (const Case& c : cases) {
    const AdScriptParse parsed = ParseAdScript(c.text);
    EXPECT_FALSE(parsed.Script.has_value()) << c.text;
    EXPECT_NE(parsed.Error.find(c.named), std::string::npos) << c.text << ": " << parsed.Error;
  }
}

TEST(AdScriptParsing, KeepsTheBaseSettingsTheTextDoesNotName) {
  AdScript base;
  base.Rewarded = RewardedOutcome::Fails;
  base.VideoSeconds = 9.0f;
  // Only the initialisation time is named, so the outcome and the video length must come from the
  // base and not from the defaults.
  const AdScriptParse parsed = ParseAdScript("init=2", base);
  ASSERT_TRUE(parsed.Script.has_value());
  EXPECT_EQ(parsed.Script->Rewarded, RewardedOutcome::Fails);
  EXPECT_EQ(parsed.Script->VideoSeconds, 9.0f);
  EXPECT_EQ(parsed.Script->InitializationSeconds, 2.0f);
}

TEST(AdScriptParsing, OnlyThePlayerModeWaitsForTaps) {
  for (const RewardedOutcome outcome :
       {RewardedOutcome::Pays, RewardedOutcome::ClosesEarly, RewardedOutcome::Fails, RewardedOutcome::Unavailable}) {
    AdScript script;
    script.Rewarded = outcome;
    EXPECT_TRUE(script.IsScripted()) << RewardedOutcomeName(outcome);
    // Every outcome's name reads back as that outcome.
    EXPECT_EQ(ParseAdScript(RewardedOutcomeName(outcome)).Script->Rewarded, outcome);
  }
  EXPECT_FALSE(AdScript{}.IsScripted());
}

}  // namespace
}  // namespace quiver::sdk
