#!/usr/bin/env bash
# How many times faster than real time the headless game runs: all 20 levels with each bot, the game
# time simulated (every frame of every level report at the fixed step of 1/60 s) over the time taken.
# Both wall-clock and CPU time are printed: on a busy machine the CPU figure is the steadier one.
#   scripts/headless-speed.sh build/app/quiver-sim/quiver-sim [bot ...]   (default: straight planner)
# Run from the repository root (the levels are read from levels/). Prints one line per bot:
#   bot  game_s  wall_s  cpu_s  x_wall  x_cpu
set -euo pipefail
sim="${1:?usage: scripts/headless-speed.sh <quiver-sim> [bot ...]}"
shift
bots=("$@")
[[ ${#bots[@]} -gt 0 ]] || bots=(straight planner)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-10s %9s %8s %8s %8s %8s\n' bot game_s wall_s cpu_s x_wall x_cpu
for bot in "${bots[@]}"; do
  TIMEFORMAT='%R %U %S'
  { time "$sim" --levels 20 --bot "$bot" --seed 7 --report json --data-dir "$work/d-$bot" \
      >"$work/$bot.jsonl" 2>/dev/null; } 2>"$work/$bot.time"
  read -r wall user sys <"$work/$bot.time"
  frames="$(grep -o '"frames":[0-9]*' "$work/$bot.jsonl" | cut -d: -f2 | paste -sd+ - | bc)"
  awk -v bot="$bot" -v frames="$frames" -v wall="$wall" -v cpu="$(echo "$user + $sys" | bc)" 'BEGIN {
    game = frames / 60.0
    printf "%-10s %9.1f %8.2f %8.2f %7.0fx %7.0fx\n", bot, game, wall, cpu, game / wall, game / cpu
  }'
done
