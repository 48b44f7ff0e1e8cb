#!/usr/bin/env bash
# The soak: many levels in one process of the headless runner, each played by a bot drawn at
# random (--bot mixed), with a random seed and random (sound) tuning. It fails when the run
# crashes or fails, when any level ends without a result, or when resident memory after the last
# level is more than 1 MB above its value after level 100 (after the first half when fewer than
# 200 levels are played). The figures are printed at the end.
#
#   scripts/soak.sh [--levels N] [--seed S] [--sim PATH]     (defaults: 1000, random, build/...)
set -euo pipefail
trap 'echo "soak.sh: stopped at line $LINENO" >&2' ERR
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

levels=1000
seed=""
sim="$here/build/app/quiver-sim/quiver-sim"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --levels) levels="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --sim) sim="$2"; shift 2 ;;
    *) echo "soak.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
[[ -x "$sim" ]] || { echo "soak.sh: no runner at $sim (build first, or give --sim)" >&2; exit 2; }
[[ -n "$seed" ]] || seed=$(( $(date +%s%N) % 1000000007 ))
RANDOM=$(( seed % 32768 ))
if (( levels >= 200 )); then every=100; else every=$(( levels / 2 > 0 ? levels / 2 : 1 )); fi

pick() { local options=("$@"); echo "${options[RANDOM % ${#options[@]}]}"; }
tuning=(
  "GameSpeed=$(pick 6.5 7.5 8.5 9.5 11 13)"
  "TouchSensitivity=$(pick 5 8 10 14 20)"
  "EndOfLevelType=$(pick 0 1 2)"
  "AreAllGatesBlue=$(pick true false false)"
  "LevelEndMultiplier=$(pick 2 3 4 5)"
  "RestartFromLevel=$(pick 1 4 8 15)"
  "DelayNoThanks=$(pick 0 1.5 3)"
  "IsIdleIncrementActive=$(pick true false)"
  "CanFailAtLevelEnd=$(pick true false)"
  "RoadKill=$(pick true false)"
  "ShowInterstitialsAfterLevel=$(pick 1 3 10)"
)
args=(--levels "$levels" --bot mixed --seed "$seed" --report json --memory-every "$every" --ads "$(pick closes-early pays fails)")
for pair in "${tuning[@]}"; do args+=(--remote "$pair"); done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "soak: $levels levels, seed $seed: quiver-sim ${args[*]}"
start=$(date +%s)
status=0
"$sim" "${args[@]}" >"$work/reports" 2>"$work/log" || status=$?
seconds=$(( $(date +%s) - start ))

played=$(grep -c '^{' "$work/reports" || true)
won=$(grep -c '"outcome":"won"' "$work/reports" || true)
lost=$(grep -c '"outcome":"lost"' "$work/reports" || true)
unfinished=$(grep -c '"outcome":"not_finished"' "$work/reports" || true)
highest=$(grep -o '"level":[0-9]*' "$work/reports" | cut -d: -f2 | sort -n | tail -n 1 || true)
memory_at() { sed -n "s/^quiver-sim: memory after level $1: \(-\?[0-9]*\) kB$/\1/p" "$work/log"; }
first=$(memory_at "$every")
last=$(memory_at "$played")
growth=$(( ${last:-0} - ${first:-0} ))

problems=()
(( status == 0 )) || problems+=("the runner exited with status $status")
(( played == levels )) || problems+=("$played of $levels levels reported")
(( unfinished == 0 )) || problems+=("$unfinished levels without a result")
[[ -n "$first" && -n "$last" && "$first" -ge 0 ]] || problems+=("no memory figures")
(( growth <= 1024 )) || problems+=("resident memory grew by $growth kB between level $every and level $played")

if (( ${#problems[@]} > 0 )); then
  echo "--- the runner's log ends:"
  tail -n 30 "$work/log"
fi
echo "soak figures: seed $seed, $played levels in $seconds s: $won won, $lost lost, $unfinished without a result," \
     "highest raw level ${highest:-none}; resident memory ${first:-?} kB after level $every, ${last:-?} kB after level $played" \
     "(growth $growth kB, limit 1024)"
echo "soak tuning: ${tuning[*]}"
if (( ${#problems[@]} > 0 )); then
  printf 'soak FAILED: %s\n' "${problems[@]}"
  exit 1
fi
echo "soak passed"
