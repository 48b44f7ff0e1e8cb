#!/usr/bin/env bash
# The kill loop: the headless runner plays on one data folder and is killed with SIGKILL at a
# random moment, again and again, each run going on from what the last one stored. After every
# kill:
#   - the preferences file reads whole (its header, every line a value, the last line ended), and
#     nothing was ever kept aside as damaged;
#   - the stored "Level" never goes backwards;
#   - the stored "Coins" never go backwards unless the run bought an upgrade, and never exceed what
#     the run could have earned: the same run played again without the kill, from a copy of the
#     folder as the killed run found it (the runner is deterministic), never held more coins up to
#     the level the kill fell in.
# The figures are printed at the end.
#
#   scripts/kill-loop.sh [--kills N] [--seed S] [--sim PATH]     (defaults: 50, random, build/...)
set -euo pipefail
trap 'echo "kill-loop.sh: stopped at line $LINENO" >&2' ERR
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

kills=50
seed=""
sim="$here/build/app/quiver-sim/quiver-sim"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --sim) sim="$2"; shift 2 ;;
    *) echo "kill-loop.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
[[ -x "$sim" ]] || { echo "kill-loop.sh: no runner at $sim (build first, or give --sim)" >&2; exit 2; }
[[ -n "$seed" ]] || seed=$(( $(date +%s%N) % 1000000007 ))
RANDOM=$(( seed % 32768 ))

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
prefs="$data/preferences.txt"
mkdir -p "$data"

# The stored integer under a key (empty when absent).
stored() { awk -F'\t' -v key="$2" '$1 == "i" && $2 == key { print $3 }' "$1" 2>/dev/null | tail -n 1; }
# Why the preferences file does not read whole; nothing when it does (or is not there yet).
damage() {
  local file="$1"
  [[ -e "$file" ]] || return 0
  [[ -f "$file" ]] || { echo "not a file"; return 0; }
  [[ -s "$file" ]] || { echo "empty"; return 0; }
  [[ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" == '\n' ]] || { echo "the last line is cut short"; return 0; }
  awk -F'\t' 'NR == 1 { if ($0 != "quiver-preferences 1") { print "line 1: no header"; exit } next }
              $1 == "i" && NF == 3 && $3 ~ /^-?[0-9]+$/ { next }
              $1 == "s" && NF == 3 { next }
              { print "line " NR ": " $0; exit }' "$file"
}
# Upgrades bought with coins, as the analytics log tells.
purchases() { if [[ -f "$1" ]]; then grep -c '"name":"cash_' "$1" || true; else echo 0; fi; }

failures=()
fail() { failures+=("kill $1: $2"); echo "kill-loop: kill $1: $2" >&2; }

level_before=0
coins_before=0
levels_played=0
during_write=0
purchases_seen=0
highest_coins=0
closest=""  # the smallest margin between what a run could have earned and what it stored
start=$(date +%s)
for (( kill = 1; kill <= kills; kill++ )); do
  run_seed=$(( seed + kill ))
  args=(--levels 100000 --bot random --seed "$run_seed" --report json --data-dir)
  # The folder as this run finds it, for the uninterrupted run that bounds what it may earn.
  rm -rf "$work/before" && cp -a "$data" "$work/before"
  purchases_at_start=$(purchases "$data/analytics.jsonl")
  "$sim" "${args[@]}" "$data" >"$work/reports" 2>"$work/log" &
  pid=$!
  # A random moment: from the first frames to about two seconds (some 30 levels) in.
  sleep "$(( RANDOM % 2000 / 1000 )).$(printf '%03d' $(( RANDOM % 1000 )))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -e "$prefs.tmp" ]] && during_write=$(( during_write + 1 ))

  problem="$(damage "$prefs")"
  [[ -z "$problem" ]] || fail "$kill" "the preferences file does not read: $problem"
  if compgen -G "$data/*.damaged-*" >/dev/null; then fail "$kill" "a file was kept aside as damaged"; fi
  if grep -q 'is damaged\|could not be read' "$work/log"; then fail "$kill" "the run reported its store damaged"; fi
  level=$(stored "$prefs" Level); level=${level:-1}
  coins=$(stored "$prefs" Coins); coins=${coins:-0}
  reported=$(grep -c '^{' "$work/reports" || true)
  levels_played=$(( levels_played + reported ))

  # The same run without the kill, one level further than the killed run reported.
  "$sim" --levels $(( reported + 1 )) --bot random --seed "$run_seed" --report json --data-dir "$work/before" \
    >"$work/replay" 2>/dev/null || fail "$kill" "the uninterrupted run failed"
  earned=$(grep -o '"coins_after":-\?[0-9]*' "$work/replay" | cut -d: -f2 | sort -n | tail -n 1 || true)
  earned=${earned:-$coins_before}
  (( earned > coins_before )) || earned=$coins_before
  bought=$(( $(purchases "$data/analytics.jsonl") - purchases_at_start ))
  replay_bought=$(( $(purchases "$work/before/analytics.jsonl") - purchases_at_start ))
  purchases_seen=$(( purchases_seen + bought ))

  (( level >= level_before )) || fail "$kill" "stored level went back from $level_before to $level"
  if (( coins < coins_before && bought == 0 )); then
    # The killed run may have paid for an upgrade just before its analytics line was written.
    (( replay_bought > 0 )) || fail "$kill" "stored coins went back from $coins_before to $coins without a purchase"
  fi
  (( coins <= earned )) || fail "$kill" "stored coins $coins exceed the $earned the run could have earned"
  (( coins > highest_coins )) && highest_coins=$coins
  margin=$(( earned - coins ))
  if [[ -z "$closest" ]] || (( margin < closest )); then closest=$margin; fi
  level_before=$level
  coins_before=$coins
done
seconds=$(( $(date +%s) - start ))

echo "kill-loop figures: seed $seed, $kills kills in $seconds s, $during_write during a save," \
     "$levels_played levels reported before the kills; stored level $level_before, coins $coins_before" \
     "(highest $highest_coins), $purchases_seen purchases, closest to the earned bound by ${closest:-?} coins;" \
     "${#failures[@]} failures"
if (( ${#failures[@]} > 0 )); then
  printf 'kill-loop FAILED: %s\n' "${failures[@]}"
  exit 1
fi
echo "kill-loop passed"
