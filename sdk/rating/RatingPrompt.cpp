/*
 * A small state machine: Show opens the prompt, and Rate or NotNow closes it through Close. State
 * is updated before an event is raised, so listeners read the new values.
 */
#include "sdk/rating/RatingPrompt.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace quiver::sdk {

bool RatingPrompt::Show() {
  if (_showing) return false;
  if (WasEverShown()) {
    Log::Debug("Rating prompt: already shown on this install; not shown again");
    return false;
  }
  _preferences.SetInt(SHOWN_KEY, 1);
  _showing = true;
  Log::Info("Rating prompt shown");
  OnShown.Raise();
  // Answered only after OnShown, so listeners hear the opening before the closing. Show still
  // returns true, though the prompt is already closed by then.
  if (_scriptedAnswer == RatingAnswer::Rate) {
    Log::Info("Rating prompt: answered at once (no player to ask)");
    Rate(MAX_STARS);
  } else if (_scriptedAnswer == RatingAnswer::NotNow) {
    Log::Info("Rating prompt: answered at once (no player to ask)");
    NotNow();
  }
  return true;
}

bool RatingPrompt::WasEverShown() const { return _preferences.GetInt(SHOWN_KEY, 0) != 0; }

void RatingPrompt::Rate() {
  if (!_showing) return;
  Close(RatingAnswer::Rate);
  Log::Info("Rating prompt: the player chose to rate");
  OnClosed.Raise(RatingAnswer::Rate);
}

void RatingPrompt::Rate(int stars) {
  if (!_showing) return;
  Close(RatingAnswer::Rate);
  // Must follow Close, which zeroes the stars; a rating given without a count therefore leaves
  // LastStars at 0.
  _lastStars = std::clamp(stars, 1, MAX_STARS);
  Log::Info("Rating prompt: the player chose to rate, ", _lastStars, " of ", MAX_STARS, " stars");
  OnClosed.Raise(RatingAnswer::Rate);
}

void RatingPrompt::NotNow() {
  if (!_showing) return;
  Close(RatingAnswer::NotNow);
  Log::Info("Rating prompt: not now");
  OnClosed.Raise(RatingAnswer::NotNow);
}

void RatingPrompt::Close(RatingAnswer answer) {
  _showing = false;
  _lastStars = 0;
  _lastAnswer = answer;
}

}  // namespace quiver::sdk
