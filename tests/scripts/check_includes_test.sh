#!/usr/bin/env bash
# The include check on small trees, one case a line: the files of the tree (path:included header,
# comma-separated), whether the check must pass, and a piece of the fault line it must print.
set -uo pipefail
check="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/check-includes.py"
fail=0
run_case() {
  local name="$1" files="$2" want="$3" message="$4"
  local root; root="$(mktemp -d)"
  IFS=',' read -ra entries <<< "$files"
  for entry in "${entries[@]}"; do
    local path="${entry%%:*}" include="${entry#*:}"
    mkdir -p "$root/$(dirname "$path")"
    [[ "$include" == "$entry" ]] && include=""
    { [[ -n "$include" ]] && echo "#include \"$include\""; echo "// $path"; } >> "$root/$path"
  done
  local out code
  out="$(python3 "$check" --root "$root" 2>&1)"; code=$?
  rm -rf "$root"
  if [[ "$want" == pass && $code -ne 0 ]] || [[ "$want" == fail && $code -eq 0 ]] ||
     [[ -n "$message" && "$out" != *"$message"* ]]; then
    echo "FAIL: $name (exit $code)"; echo "$out" | sed 's/^/    /'; fail=1
  else
    echo "ok: $name"
  fi
}
#        name                                    files                                                         want  message
run_case "a rule may use base"                   "game/run/A.cpp:game/base/B.h,game/base/B.h"                   pass ""
run_case "a rule may not use the flow"           "game/run/A.cpp:game/core/B.h,game/core/B.h"                   fail "game/run/ may not use game/core/"
run_case "services sit under the wallet"         "game/services/A.cpp:game/economy/B.h,game/economy/B.h"        fail "game/services/ may not use game/economy/"
run_case "the builders may use everything"       "game/content/A.cpp:game/core/B.h,game/core/B.h:game/run/C.h,game/run/C.h" pass ""
run_case "a new game folder needs its place"     "game/extras/A.cpp:game/base/B.h,game/base/B.h"                fail "game/extras/ has no place"
run_case "the engine knows no game"              "engine/core/A.cpp:game/base/B.h,game/base/B.h"                fail "engine/ may not use game/"
run_case "the game draws nothing itself"         "game/content/A.cpp:render/B.h,render/B.h"                     fail "game/ may not use render/"
run_case "tools may use the host"                "tools/sim/A.cpp:host/B.h,host/B.h"                            pass ""
run_case "sub-folders never in a circle"         "game/content/a/A.cpp:game/content/b/B.h,game/content/b/B.h:game/content/a/C.h,game/content/a/C.h" fail "in a circle"
run_case "outside headers are not read"          "game/run/A.cpp"                                               pass ""
exit $fail
