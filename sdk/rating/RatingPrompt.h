#pragma once
// The rating-prompt component, run locally. The game asks it to show (Show); it decides by its own
// rule whether to: at most once per install, remembered in the preference store under
// "RatingPromptShown" (1 once shown). Its state is all an overlay needs to draw it: whether it is
// showing, its title and its two controls. The player's answer closes it.
//
// What it does not do: draw itself (RatingCard, beside it, draws IsShowing() with Title(), five
// stars, RateLabel() and NotNowLabel(), and calls Rate(stars) or NotNow() on a tap), or send the
// player to a store page (a host may listen to OnClosed and open one).
//
// A player with no hands (the headless runner, a replayed trace) cannot answer a card: AnswerAtOnce
// makes the prompt answer itself the moment it shows, so no tap of a recorded ride lands on it.
//
// The install's memory is written the moment the prompt shows, so a game killed while the prompt
// is up never shows it again. Deleting every preference (the cheat menu's reset) forgets it.

#include <string_view>

#include "engine/core/Event.h"
#include "engine/prefs/PreferenceStore.h"

namespace quiver::sdk {

enum class RatingAnswer { None, Rate, NotNow };

class RatingPrompt {
 public:
  static constexpr std::string_view SHOWN_KEY = "RatingPromptShown";
  static constexpr std::string_view TITLE = "Enjoying Quiver?";
  static constexpr std::string_view RATE_LABEL = "Rate";
  static constexpr std::string_view NOT_NOW_LABEL = "Not now";
  static constexpr int MAX_STARS = 5;

  // The store must outlive the prompt.
  explicit RatingPrompt(PreferenceStore& preferences) : _preferences(preferences) {}

  // Shows the prompt unless it has ever been shown on this install. Returns whether it showed.
  bool Show();

  // The player's answers; each closes the prompt and is logged. Ignored while it is not showing.
  // Rate(stars) keeps the stars the player gave (1 to 5; out of range is brought into it).
  void Rate();
  void Rate(int stars);
  void NotNow();

  // From now on every showing is answered at once with this answer (None: the player answers).
  void AnswerAtOnce(RatingAnswer answer) { _scriptedAnswer = answer; }

  [[nodiscard]] bool IsShowing() const { return _showing; }
  [[nodiscard]] bool WasEverShown() const;
  [[nodiscard]] RatingAnswer LastAnswer() const { return _lastAnswer; }
  [[nodiscard]] int LastStars() const { return _lastStars; }  // 0 unless the last answer rated
  [[nodiscard]] std::string_view Title() const { return TITLE; }
  [[nodiscard]] std::string_view RateLabel() const { return RATE_LABEL; }
  [[nodiscard]] std::string_view NotNowLabel() const { return NOT_NOW_LABEL; }

  // Raised after the prompt opens, and after it closes with the player's answer.
  Event<> OnShown;
  Event<RatingAnswer> OnClosed;

 private:
  void Close(RatingAnswer answer);

  PreferenceStore& _preferences;
  bool _showing = false;
  RatingAnswer _lastAnswer = RatingAnswer::None;
  RatingAnswer _scriptedAnswer = RatingAnswer::None;
  int _lastStars = 0;
};

}  // namespace quiver::sdk
