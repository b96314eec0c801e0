#!/usr/bin/env bash
# Runs every test program whole, in one process, its tests shuffled. ctest
# starts a process per test case; run whole, a test also meets what the tests
# before it left behind, so this finds tests that lean on a fresh process.
#   scripts/run-whole.sh [PROGRAM...]
# The shuffle seed is BREVANT_SHUFFLE_SEED, or one taken from the checked-out
# commit (the same commit shuffles the same way; the next one differently).
# Each program gets a fresh storage root; logs land in <build>/whole-runs/.
# BREVANT_WHOLE_TIMEOUT: seconds a program may take (1800); BREVANT_WHOLE_LOGS:
# the folder of the logs (emptied first).
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BREVANT_BUILD_DIR:-$ROOT/build}"
LIST="$BUILD/test-programs.txt"
[ -f "$LIST" ] || { echo "run-whole: $LIST is missing (build first)" >&2; exit 2; }

if [ -n "${BREVANT_SHUFFLE_SEED:-}" ]; then
  SEED="$BREVANT_SHUFFLE_SEED"
else
  commit="$(git -C "$ROOT" rev-parse --short=4 HEAD 2>/dev/null || echo 0)"
  SEED=$(( (16#${commit:-0} % 99999) + 1 ))
fi
JOBS="${BREVANT_JOBS:-$(nproc)}"
# The time one program may take before it counts as hung (seconds).
LIMIT="${BREVANT_WHOLE_TIMEOUT:-1800}"
LOGS="${BREVANT_WHOLE_LOGS:-$BUILD/whole-runs}"
rm -rf "$LOGS"
mkdir -p "$LOGS"
PARENT="$(mktemp -d -t brevant-whole-XXXXXX)"
trap 'rm -rf "$PARENT"' EXIT

if (($#)); then
  programs=()
  for name in "$@"; do programs+=("$(grep "/$name\$" "$LIST")"); done
else
  mapfile -t programs < "$LIST"
fi

run_one() {
  local program="$1" name
  name="$(basename "$program")"
  local home
  home="$(mktemp -d "$PARENT/$name-XXXXXX")"
  local start=$SECONDS
  (cd "$(dirname "$program")" && BREVANT_HOME="$home" QT_QPA_PLATFORM=offscreen OMP_WAIT_POLICY=PASSIVE \
     timeout "$LIMIT" "$program" --gtest_shuffle --gtest_random_seed="$SEED" > "$LOGS/$name.log" 2>&1)
  local rc=$?
  echo "$rc $((SECONDS - start)) $name" > "$LOGS/$name.result"
}
export -f run_one
export SEED LOGS PARENT LIMIT

echo "Running ${#programs[@]} test programs whole, shuffled with seed $SEED ($JOBS at a time)"
printf '%s\n' "${programs[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one "$1"' _ {}

failed=0
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  read -r rc seconds _ < "$LOGS/$name.result"
  if [ "$rc" -ne 0 ]; then
    failed=$((failed + 1))
    echo "FAILED (exit $rc, ${seconds} s): $name --gtest_shuffle --gtest_random_seed=$SEED"
    grep -E '^\[  FAILED  \]' "$LOGS/$name.log" | sort -u | head -20
    tail -n 15 "$LOGS/$name.log"
  else
    echo "passed (${seconds} s): $name"
  fi
done
if ((failed)); then
  echo "$failed of ${#programs[@]} test programs failed run whole with seed $SEED (logs in $LOGS)"
  exit 1
fi
echo "All ${#programs[@]} test programs passed run whole with seed $SEED"
