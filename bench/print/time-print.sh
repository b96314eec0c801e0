#!/usr/bin/env bash
# Times printing the 64-bar test song as whole processes: the program's
# printing (print_bench --once: song file in, PDF out) against LilyPond 2.24
# engraving the same song from the committed sixty-four-bars.ly (written from
# the same chord table by songs_generator --lilypond). Several runs each;
# prints both medians and their ratio (goal: the program at least 10 times
# faster). LilyPond is Debian's "lilypond" package, not part of the set-up:
# without it only the program is timed.
#   bench/print/time-print.sh [runs]   (BREVANT_BUILD names the build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BREVANT_BUILD:-$root/build}"
runs="${1:-5}"
bench="$build/bin/print_bench"
song="$root/tests/fixtures/print/print.xml" # its first song is the 64-bar study
ly="$root/bench/print/sixty-four-bars.ly"
if [[ ! -x "$bench" ]]; then
  echo "print_bench is not built: cmake --build $build --target print_bench" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Milliseconds of one run of a command (its output discarded).
time_ms() {
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

program=()
for ((i = 0; i < runs; ++i)); do
  program+=("$(QT_QPA_PLATFORM=offscreen time_ms "$bench" --once "$song" "$work/brevant.pdf")")
done
program_median=$(printf '%s\n' "${program[@]}" | median)
echo "Brevant print (song file to PDF), $runs runs: ${program[*]} ms; median $program_median ms"
[[ -s "$work/brevant.pdf" ]] || { echo "the program wrote no PDF" >&2; exit 1; }

if ! command -v lilypond > /dev/null; then
  echo "LilyPond is not installed (Debian package \"lilypond\", not in the set-up): only the program was timed."
  exit 0
fi
lily=()
for ((i = 0; i < runs; ++i)); do
  lily+=("$(time_ms lilypond --silent -o "$work/lily" "$ly")")
done
lily_median=$(printf '%s\n' "${lily[@]}" | median)
echo "LilyPond $(lilypond --version | head -1 | awk '{ print $3 }') engraving, $runs runs: ${lily[*]} ms; median $lily_median ms"
awk -v p="$program_median" -v l="$lily_median" 'BEGIN { printf "LilyPond / Brevant: %.1fx (goal at least 10x)\n", (p > 0 ? l / p : 0) }'
