#pragma once
// The game's process-wide facades (wallet, remote configuration, haptics, advertising) back to
// their first state. One process that runs the game several times (the test suites, quiver-sim's
// level validation) calls this between runs, so each run starts from a fresh player, as a run of
// its own process would.

namespace quiver {

void ResetGameFacades();

}  // namespace quiver
