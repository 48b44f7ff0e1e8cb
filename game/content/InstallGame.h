#pragma once
// The game's start-up, for every host (window, web, headless runner, tests):
//
//   World world;
//   InstallGame(world, GameOptions{.Arguments = args, .DataDir = DataDir()});
//   HeadlessHost(world).RunFrames(3);   // boot -> "Main" -> "Level_1" loaded
//
// It sets the build list, fills the World's services (remote configuration from the data folder's
// remote_config.json, the command line and, on the web, the page's query; analytics written to the
// data folder), and queues the load of the boot scene: the next frame starts the game.

#include <string>
#include <string_view>
#include <vector>

#include "game/content/GameBuildList.h"

namespace quiver {

class World;

// The game's own options of the command line beside the remote ones (sdk/remote/RemoteArguments.h).
inline constexpr std::string_view ADS_FLAG = "--ads";
inline constexpr std::string_view EDITOR_FLAG = "--editor";

struct GameOptions {
  // Command-line arguments: "--remote KEY=VALUE", "--remote-config PATH", "--ads MODE" and
  // "--editor" are taken (also as --name=value); others ignored.
  std::vector<std::string> Arguments;
  // The data folder: remote_config.json is read from it and analytics.jsonl appended in it.
  // Empty (tests): neither.
  std::string DataDir;
  // When set, the World's preferences live in this file (the desktop); otherwise the World's store
  // stays as the host set it (memory in tests, local storage on the web).
  std::string PreferencesPath;
  // Builds the level scenes; empty: the minimal level.
  LevelBuilder Levels;
  // How the local ad service behaves, as an option string (sdk/ads/AdScript.h), e.g.
  // "pays,interstitial=none,init=2". "--ads MODE" is read on top of it. Empty: the player decides.
  std::string Ads;
  // Runs as in the development environment rather than as the player's game ("--editor" does the
  // same): rewarded videos pay at once without showing. Off: the simulated ads show.
  bool Editor = false;
  // A player with no hands (the headless runner, a replayed trace): the rating prompt answers
  // "Not now" by itself the moment it shows, so its card never takes a tap meant for the level.
  bool RatingAnswersItself = false;
};

void InstallGame(World& world, const GameOptions& options);

}  // namespace quiver
