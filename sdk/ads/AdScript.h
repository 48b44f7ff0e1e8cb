#pragma once
// AdScript: how the local ad service behaves, so a run without a player (tests, the headless
// runner) knows what every ad does, and a window run can try each outcome.
//
// As an option string (quiver-sim "--ads MODE", tests), a comma-separated list of words or
// key=value pairs, in any order, later ones winning:
//
//   rewarded=player|pays|closes-early|fails|unavailable  (the outcome words also stand alone)
//   interstitial=ready|none     whether interstitials ever become ready
//   init=SECONDS                how long initialisation takes            (default 0.5)
//   load=SECONDS                how long an ad takes to load             (default 1)
//   video=SECONDS               a rewarded video's length               (default 5)
//   close=SECONDS               when an interstitial's close control appears (default 3)
//
//   "pays,interstitial=none,init=2"
//
// player (the default): the player decides. A rewarded video pays when its countdown runs out and
// is closed early by its close control; an interstitial stays until its close control is tapped.
// Any other rewarded outcome makes every ad decide by itself: a video pays at the end of its
// countdown, closes at one second, or fails at once; an interstitial closes itself as soon as its
// close control appears. unavailable: no rewarded video ever loads.

#include <optional>
#include <string>
#include <string_view>

namespace quiver::sdk {

enum class RewardedOutcome { Player, Pays, ClosesEarly, Fails, Unavailable };

struct AdScript {
  RewardedOutcome Rewarded = RewardedOutcome::Player;
  bool InterstitialReady = true;
  float InitializationSeconds = 0.5f;
  float LoadSeconds = 1.0f;
  float VideoSeconds = 5.0f;
  float CloseDelaySeconds = 3.0f;

  // Whether ads end by themselves rather than by the player's taps.
  [[nodiscard]] bool IsScripted() const { return Rewarded != RewardedOutcome::Player; }
  friend bool operator==(const AdScript&, const AdScript&) = default;
};

// A scripted early close comes this long after the video starts.
inline constexpr float SCRIPTED_EARLY_CLOSE_SECONDS = 1.0f;

[[nodiscard]] std::string_view RewardedOutcomeName(RewardedOutcome outcome);

struct AdScriptParse {
  std::optional<AdScript> Script;  // empty when the text is refused
  std::string Error;               // why, naming the piece and what is accepted
};

// Reads an option string over base (so "init=2" keeps the other settings of base).
[[nodiscard]] AdScriptParse ParseAdScript(std::string_view text, const AdScript& base = {});

}  // namespace quiver::sdk
