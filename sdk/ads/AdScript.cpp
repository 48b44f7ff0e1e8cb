/*
 * Turns an option string into an AdScript, or into a message that says which piece was refused.
 * ParseAdScript copies the base settings, walks the text from comma to comma and overwrites one
 * setting per piece; the helpers trim, match outcome words and read seconds. The first piece that
 * can't be read ends the parse and the half-changed copy is dropped, so a caller gets a whole
 * script or an error.
 */
#include "sdk/ads/AdScript.h"

#include <cmath>
#include <optional>

#include "engine/core/DecimalText.h"

namespace quiver::sdk {

namespace {

// Cuts spaces and tabs, not line breaks. The result is a view into the caller's text, so it must
// not outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<RewardedOutcome> OutcomeNamed(std::string_view word) {
  // Matching goes through RewardedOutcomeName, so each spelling is written once. A new outcome
  // must also join this list, or its word is refused. Case counts: "Pays" does not match.
  for (const RewardedOutcome outcome : {RewardedOutcome::Player, RewardedOutcome::Pays, RewardedOutcome::ClosesEarly,
                                        RewardedOutcome::Fails, RewardedOutcome::Unavailable}) {
    if (word == RewardedOutcomeName(outcome)) return outcome;
  }
  return std::nullopt;
}

// Seconds: a plain decimal number, 0 or more, at most a day.
std::optional<float> Seconds(std::string_view text) {
  if (text.empty() || text.size() > 32) return std::nullopt;
  for (const char c : text) {
    // Signs and exponents stop here, so "-1" and "1e3" are refused before the number is read.
    if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
  }
  // Digits and points only, so neither too large nor too small a number can come of it.
  const std::optional<double> value = ReadDecimal(text);
  if (!value || !std::isfinite(*value) || *value > 86400.0) return std::nullopt;
  return static_cast<float>(*value);
}

}  // namespace

std::string_view RewardedOutcomeName(RewardedOutcome outcome) {
  switch (outcome) {
    case RewardedOutcome::Player:
      return "player";
    case RewardedOutcome::Pays:
      return "pays";
    case RewardedOutcome::ClosesEarly:
      return "closes-early";
    case RewardedOutcome::Fails:
      return "fails";
    case RewardedOutcome::Unavailable:
      return "unavailable";
  }
  return "player";
}

AdScriptParse ParseAdScript(std::string_view text, const AdScript& base) {
  AdScript script = base;
  const auto refuse = [](std::string why) { return AdScriptParse{std::nullopt, std::move(why)}; };
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view piece = Trim(text.substr(0, comma));
    // Without a further comma the rest becomes empty, which ends the loop after this piece.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // Empty pieces are skipped, so "pays,,init=2," reads like "pays,init=2", and an empty text
    // returns base as it is.
    if (piece.empty()) continue;

    // The split is at the first equals sign: "init=1=2" gives the value "1=2", which Seconds
    // refuses.
    const size_t equals = piece.find('=');
    if (equals == std::string_view::npos) {
      if (const auto outcome = OutcomeNamed(piece)) {
        script.Rewarded = *outcome;
        continue;
      }
      return refuse("--ads: unknown word \"" + std::string(piece) +
                    "\"; use player, pays, closes-early, fails, unavailable or key=value (rewarded, interstitial, "
                    "init, load, video, close)");
    }
    const std::string_view key = Trim(piece.substr(0, equals));
    const std::string_view value = Trim(piece.substr(equals + 1));
    if (key == "rewarded") {
      const auto outcome = OutcomeNamed(value);
      if (!outcome) {
        return refuse("--ads: rewarded=\"" + std::string(value) +
                      "\" is not an outcome; use player, pays, closes-early, fails or unavailable");
      }
      script.Rewarded = *outcome;
    } else if (key == "interstitial") {
      if (value == "ready") {
        script.InterstitialReady = true;
      } else if (value == "none") {
        script.InterstitialReady = false;
      } else {
        return refuse("--ads: interstitial=\"" + std::string(value) + "\"; use ready or none");
      }
    } else if (key == "init" || key == "load" || key == "video" || key == "close") {
      const auto seconds = Seconds(value);
      if (!seconds) {
        return refuse("--ads: " + std::string(key) + "=\"" + std::string(value) +
                      "\" is not a length; give seconds as a plain number from 0 to 86400, e.g. 2.5");
      }
      // The last arm stands for "close" and relies on the key test above; a key added there needs
      // its own arm here.
      float& target = key == "init"    ? script.InitializationSeconds
                      : key == "load"  ? script.LoadSeconds
                      : key == "video" ? script.VideoSeconds
                                       : script.CloseDelaySeconds;
      target = *seconds;
    } else {
      return refuse("--ads: unknown setting \"" + std::string(key) +
                    "\"; use rewarded, interstitial, init, load, video or close");
    }
  }
  return AdScriptParse{script, {}};
}

}  // namespace quiver::sdk
