#!/usr/bin/env bash
# Builds the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (-DBREVANT_SANITIZE=ON) in a build folder of its own and runs it: every
# test program whole and shuffled (scripts/run-whole.sh), and ctest's replays
# of the fuzzing corpus and regression inputs (fuzz_replay_*). Too slow for
# the CI's test command; run it by hand after a change to how memory is used.
#   scripts/sanitize.sh [PROGRAM...]
# With program names (e.g. brevant_songs_tests), it builds and runs those
# programs alone.
# Environment: BREVANT_SANITIZE_BUILD_DIR (build-sanitize), BREVANT_JOBS
# (compile and test jobs, 3), CXX (the compiler of a new build folder:
# clang++ or g++), BREVANT_SHUFFLE_SEED (as for run-whole.sh),
# BREVANT_WHOLE_TIMEOUT (seconds a program may take, 5400). A memory error,
# a leak or undefined behaviour fails the program that met it; the exit
# status is non-zero when any test failed.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BREVANT_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
JOBS="${BREVANT_JOBS:-3}"

# Objects with line tables name the folder they were compiled in, so ccache
# keys them by it; without that key the replay build and the sanitized build
# (the same flags) share their objects.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
for tool in cmake ninja ctest; do
  command -v "$tool" >/dev/null || { echo "sanitize: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
# The resources and fonts the normal set-up fetches are shared with it.
# -O1 with line tables only (-g1): every report still names file and line,
# and the build and its links take far less time than with full debug
# information.
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DBREVANT_SANITIZE=ON
fi
targets=()
for program in "$@"; do targets+=(--target "$program"); done
nice cmake --build "$BUILD" -j "$JOBS" "${targets[@]}"

TMP_HOME="$(mktemp -d -t brevant-sanitize-home-XXXXXX)"
trap 'rm -rf "$TMP_HOME"' EXIT
export BREVANT_HOME="$TMP_HOME"
export QT_QPA_PLATFORM=offscreen
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$ROOT/tests/common/fonts.conf}"
# Leaks are reported only for the program's own code: the suppressions file
# names what the system libraries keep until exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ -f "$ROOT/scripts/sanitize-suppressions.txt" ]; then
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/scripts/sanitize-suppressions.txt:print_suppressions=0}"
fi
export BREVANT_WHOLE_TIMEOUT="${BREVANT_WHOLE_TIMEOUT:-5400}"
cd "$BUILD"
if ! (($#)); then
  ctest --output-on-failure -j "$JOBS" -R '^fuzz_replay_' || status=$?
fi
BREVANT_JOBS="$JOBS" BREVANT_BUILD_DIR="$BUILD" "$ROOT/scripts/run-whole.sh" "$@" || status=$?
exit "${status:-0}"
