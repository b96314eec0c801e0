#!/usr/bin/env bash
# Fuzzes every reader of outside input for about MINUTES minutes in all.
#   scripts/fuzz.sh MINUTES [EXECUTIONS]
# Two builds with clang and libFuzzer: build-fuzz-fast/ (BREVANT_FUZZ_FAST:
# -O2, no AddressSanitizer, the cheap undefined-behaviour checks), where the
# executions are spent, and build-fuzz/ (BREVANT_FUZZ: the address and
# undefined-behaviour sanitizers), where everything the run kept is replayed.
# Every harness of fuzz/ runs with its dictionary and its input size limit
# on one working corpus (build-fuzz/fuzz-work/<name>/corpus/, seeded from
# the committed corpus and regression inputs and kept between runs; the
# committed corpus is never changed). Harnesses run side by side, up to
# half the processors at once, and share the run's time evenly: a harness
# that starts gets an even share of the processor time left to those not yet
# done, so one that ends early leaves its time to the harnesses after it.
# With EXECUTIONS, every harness also stops once it has run its even share of
# them (EXECUTIONS / harnesses): a fast reader does not take the run's
# executions from the slow ones, and the time it leaves goes to them. The
# harnesses fastest in the last run start first. An input that
# crashes, hangs (-timeout) or grows past the memory limit (-rss_limit_mb)
# is saved in build-fuzz/findings/<name>/. A timeout counts only when its
# input hangs again when replayed alone; one that does not is moved to
# fuzz-work/<name>/unconfirmed/ and the harness fuzzes on for the rest of its
# time. Then every corpus file, finding and set-aside timeout is replayed
# under the sanitizers; an input that fails there is a finding too. At the
# end a table gives the executions of every harness, its seconds, its
# executions a second and its findings; the exit status is non-zero when any
# finding was saved.
# Environment: BREVANT_FUZZ_BUILD_DIR (build-fuzz; a build-sanitize/ folder
# configured with clang serves as well), BREVANT_FUZZ_FAST_BUILD_DIR
# (build-fuzz-fast), BREVANT_FUZZ_PARALLEL (harnesses at once),
# BREVANT_FUZZ_BUILD_JOBS (compile jobs, 4), BREVANT_FUZZ_SCRATCH (where the
# harnesses' storage lies, /dev/shm), BREVANT_FUZZ_NICE (niceness of
# the harnesses, 10), BREVANT_FUZZ_FLAGS (more libFuzzer flags for the
# fuzzing, space-separated), BREVANT_FUZZ_ONLY (names of the
# harnesses to run, space-separated).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BREVANT_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
FAST="${BREVANT_FUZZ_FAST_BUILD_DIR:-$ROOT/build-fuzz-fast}"

if [ $# -lt 1 ] || [ $# -gt 2 ] || ! [[ "$1" =~ ^[0-9]+$ ]] || [ "$1" -eq 0 ] ||
    { [ $# -eq 2 ] && ! [[ "$2" =~ ^[0-9]+$ ]]; }; then
  echo "usage: scripts/fuzz.sh MINUTES [EXECUTIONS]" >&2
  exit 2
fi
MINUTES="$1"
EXECUTIONS="${2:-0}"
CPUS="$(nproc)"
PARALLEL="${BREVANT_FUZZ_PARALLEL:-$((CPUS / 2 > 0 ? CPUS / 2 : 1))}"
BUILD_JOBS="${BREVANT_FUZZ_BUILD_JOBS:-4}"
# The harnesses run at this niceness, so that a run yields to interactive work.
NICENESS="${BREVANT_FUZZ_NICE:-10}"

# Objects with line tables name the folder they were compiled in, so ccache
# keys them by it; without that key the replay build and the sanitized build
# (the same flags) share their objects.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
for tool in clang++ cmake ninja; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

# The replay build: -O1 with line tables only, quick to compile, and every
# sanitizer report names file and line; the same flags as scripts/sanitize.sh,
# so that the two folders share their objects through ccache. The fuzzing build: -O2, and only the
# checks that cost little, so that a harness runs many times faster.
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ -DBREVANT_FUZZ=ON -DBREVANT_BUILD_TESTS=OFF
fi
if [ ! -f "$FAST/build.ninja" ]; then
  cmake -S "$ROOT" -B "$FAST" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ -DBREVANT_FUZZ=ON -DBREVANT_FUZZ_FAST=ON -DBREVANT_BUILD_TESTS=OFF
fi
nice ninja -C "$FAST" -j "$BUILD_JOBS" fuzzers

# The largest input each harness takes: about what the format needs for
# every one of its features (libFuzzer's default grows to 4096 bytes at
# most), so that time goes to the reader's cases rather than to its size.
max_len_of() {
  case "$1" in
    scan_image) echo 32768 ;;
    musicxml | mxl | song_book | song_file | players | grooves | style_map) echo 16384 ;;
    *) echo 8192 ;;
  esac
}
names=()
if [ -n "${BREVANT_FUZZ_ONLY:-}" ]; then
  read -r -a names <<<"$BREVANT_FUZZ_ONLY"
else
  for source in "$ROOT"/fuzz/*_fuzzer.cpp; do
    base="$(basename "$source")"
    names+=("${base%_fuzzer.cpp}")
  done
fi
count=${#names[@]}
# An even share of the executions for every harness (none: only time stops it).
RUNS_EACH=0
[ "$EXECUTIONS" -eq 0 ] || RUNS_EACH=$(((EXECUTIONS + count - 1) / count))
WORK="$BUILD/fuzz-work"
# The harnesses' storage roots (a temporary folder each process) lie in
# memory where the machine has a tmpfs: the readers save files as the
# program does, synced to disk, and a disk shared with builds makes each
# sync cost milliseconds. A folder of this run's own for every harness.
SCRATCH_PARENT="${BREVANT_FUZZ_SCRATCH:-/dev/shm}"
[ -d "$SCRATCH_PARENT" ] && [ -w "$SCRATCH_PARENT" ] || SCRATCH_PARENT="$WORK"
mkdir -p "$WORK"
SCRATCH="$(mktemp -d "$SCRATCH_PARENT/brevant-fuzz-XXXXXX")"
trap 'rm -rf "$SCRATCH"' EXIT
scratch_of() {
  mkdir -p "$SCRATCH/$1"
  echo "$SCRATCH/$1"
}
FINDINGS="$BUILD/findings"
mkdir -p "$WORK" "$FINDINGS"
# The fastest harnesses of the last run first (executions a second from its
# executions.txt): when they stop at their share of the executions early,
# the slow ones after them get the time they leave.
rate_of() {
  local runs=0 seconds=0
  [ ! -f "$WORK/$1/executions.txt" ] || read -r runs seconds _ <"$WORK/$1/executions.txt" || true
  echo $((${runs:-0} / (${seconds:-0} > 0 ? seconds : 1)))
}
mapfile -t names < <(for name in "${names[@]}"; do echo "$(rate_of "$name") $name"; done |
  sort -s -k1,1nr | cut -d' ' -f2)
# The time ledger: a file for every harness that has started, holding the
# second (since the epoch) its time ends, rewritten when it ends early. A
# harness that starts takes an even share of the processor time left until
# the run's end (PARALLEL harnesses at once) that the running ones do not
# hold, among itself and those not yet started.
LEDGER="$WORK/.ledger"
rm -rf "$LEDGER"
mkdir -p "$LEDGER"
END=$(($(date +%s) + MINUTES * 60))
budget_of() {
  local name="$1" now left held=0 started=0 entry until
  exec 9>"$LEDGER.lock"
  flock 9
  now=$(date +%s)
  left=$((END - now))
  for entry in "$LEDGER"/*; do
    [ -f "$entry" ] || continue
    started=$((started + 1))
    read -r until <"$entry"
    [ "$until" -le "$now" ] || held=$((held + until - now))
  done
  local share=0 waiting=$((COUNT - started))
  if [ "$left" -gt 0 ] && [ "$waiting" -gt 0 ]; then
    share=$(((PARALLEL * left - held) / waiting))
    [ "$share" -le "$left" ] || share="$left"
    [ "$share" -ge 1 ] || share=1
  fi
  echo $((now + share)) >"$LEDGER/$name"
  flock -u 9
  echo "$share"
}
ended() {
  exec 9>"$LEDGER.lock"
  flock 9
  date +%s >"$LEDGER/$1"
  flock -u 9
}
# Findings of earlier runs stay; this run counts those saved after it began.
STAMP="$WORK/.run-started"
touch "$STAMP"
if [ "$RUNS_EACH" -gt 0 ]; then
  echo "fuzz: ${count} harnesses, ${PARALLEL} at once, ${MINUTES} min, at most ${RUNS_EACH} executions each"
else
  echo "fuzz: ${count} harnesses, ${PARALLEL} at once, ${MINUTES} min"
fi

# Executions in one libFuzzer log: its final statistics, or its last status
# line when it stopped at a finding.
executions_in() {
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$1" 2>/dev/null | tail -1 | grep -o '[0-9]*$' || true)"
  if [ -z "$runs" ]; then
    runs="$(grep -o '^#[0-9]*' "$1" 2>/dev/null | tail -1 | tr -d '#' || true)"
  fi
  echo "${runs:-0}"
}

# Whether a saved timeout input hangs again: it is run alone, twice, with the
# same limit, and must hang both times. On a busy machine an input can miss the limit once for want of
# a processor; one that finishes on either replay is no finding.
timeout_confirmed() {
  local name="$1" input="$2" attempt
  for attempt in 1 2; do
    if (cd "$WORK/$name" && TMPDIR="$(scratch_of "$name")" "$FAST/bin/${name}_fuzzer" -timeout=10 -rss_limit_mb=2560 \
        -runs=1 "$input" >"$WORK/$name/replay.txt" 2>&1); then
      return 1
    fi
    # Failing another way (a crash) is a finding all the same.
    grep -q 'ALARM: working on the last Unit' "$WORK/$name/replay.txt" || return 0
  done
  return 0
}

run_one() {
  local name="$1"
  local corpus="$WORK/$name/corpus"
  mkdir -p "$corpus" "$FINDINGS/$name" "$WORK/$name/unconfirmed"
  cp -n "$ROOT/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  if [ -d "$ROOT/fuzz/regressions/$name" ]; then
    cp -n "$ROOT/fuzz/regressions/$name"/* "$corpus"/ 2>/dev/null || true
  fi
  local dict=()
  [ -f "$ROOT/fuzz/dicts/$name.dict" ] && dict=(-dict="$ROOT/fuzz/dicts/$name.dict")
  # libFuzzer stops at its first timeout. A timeout that does not hang again
  # when replayed is set aside (unconfirmed/) and fuzzing goes on for the rest
  # of the harness's time and executions; a confirmed one, a crash or a
  # memory finding ends the harness's run. Executions are summed over the
  # parts.
  local budget start executions=0 part=0 left runs stamp log stop set_aside input
  budget="$(budget_of "$name")"
  start=$(date +%s)
  local deadline=$((start + budget))
  : >"$WORK/$name/log.txt"
  while :; do
    left=$((deadline - $(date +%s)))
    [ "$left" -ge 1 ] || break
    runs=-1
    if [ "$RUNS_EACH" -gt 0 ]; then
      runs=$((RUNS_EACH - executions))
      [ "$runs" -ge 1 ] || break
    fi
    part=$((part + 1))
    stamp="$WORK/$name/.part-started"
    touch "$stamp"
    log="$WORK/$name/log-part.txt"
    # Own scratch folders: harnesses running at once never share a file. An
    # input only counts as hanging past -timeout: on a busy machine a unit
    # can take seconds for want of a processor, which -report_slow_units
    # (10 s by default) would save as a finding.
    (cd "$WORK/$name" && TMPDIR="$(scratch_of "$name")" nice -n "$NICENESS" "$FAST/bin/${name}_fuzzer" \
        -max_total_time="$left" -runs="$runs" -timeout=10 -report_slow_units=3600 -rss_limit_mb=2560 \
        -max_len="$(max_len_of "$name")" -print_final_stats=1 "${dict[@]}" ${BREVANT_FUZZ_FLAGS:-} \
        -artifact_prefix="$FINDINGS/$name/" "$corpus" >"$log" 2>&1) || true
    cat "$log" >>"$WORK/$name/log.txt"
    executions=$((executions + $(executions_in "$log")))
    stop=0
    set_aside=0
    if find "$FINDINGS/$name" -type f -newer "$stamp" \( -name 'crash-*' -o -name 'oom-*' -o -name 'leak-*' \) |
        grep -q .; then
      stop=1
    fi
    while IFS= read -r input; do
      if timeout_confirmed "$name" "$input"; then
        echo "fuzz: $name: timeout confirmed on replay: $input" >>"$WORK/$name/log.txt"
        stop=1
      else
        echo "fuzz: $name: timeout not confirmed on replay, fuzzing goes on: $(basename "$input")" \
          >>"$WORK/$name/log.txt"
        mv "$input" "$WORK/$name/unconfirmed/"
        set_aside=1
      fi
    done < <(find "$FINDINGS/$name" -type f -newer "$stamp" -name 'timeout-*')
    # Only a timeout set aside lets the harness fuzz on; a part that ran its
    # time out, or stopped at a finding, ends the harness's run.
    if [ "$stop" -eq 1 ] || [ "$set_aside" -eq 0 ]; then
      break
    fi
  done
  ended "$name"
  local seconds=$(($(date +%s) - start))
  echo "$executions $seconds $budget" >"$WORK/$name/executions.txt"
  echo "fuzz: $name done ($executions executions in $seconds of its $budget s, $part part(s))"
}

# Everything the run kept, replayed under the address and undefined-behaviour
# sanitizers: the corpus (libFuzzer runs each input of a folder once with
# -runs=0), then every finding and set-aside timeout alone. An input that
# fails there is saved as a finding of its own (replay-<file>).
replay_one() {
  # The log's path is set apart: a word of local is expanded before the
  # names before it are set.
  local name="$1" input log
  log="$WORK/$name/replay-sanitized.txt"
  : >"$log"
  replay() {
    # The sanitizers' own defaults, leak checking included, whatever options
    # the fuzzing ran with.
    (cd "$WORK/$name" && TMPDIR="$(scratch_of "$name")" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        nice -n "$NICENESS" "$BUILD/bin/${name}_fuzzer" -timeout=60 -rss_limit_mb=4096 \
        -runs=0 -artifact_prefix="$FINDINGS/$name/replay-" "$@" >>"$log" 2>&1)
  }
  if ! replay "$WORK/$name/corpus"; then
    echo "fuzz: $name: the corpus fails under the sanitizers (see $log)" >&2
  fi
  while IFS= read -r input; do
    if ! replay "$input"; then
      echo "fuzz: $name: $(basename "$input") fails under the sanitizers" >&2
      cp "$input" "$FINDINGS/$name/replay-$(basename "$input")"
    fi
  done < <(find "$FINDINGS/$name" "$WORK/$name/unconfirmed" -type f ! -name 'replay-*' -newer "$STAMP" 2>/dev/null)
  echo "fuzz: $name replayed under the sanitizers ($(find "$WORK/$name/corpus" -type f | wc -l) corpus inputs)"
}
export -f executions_in timeout_confirmed max_len_of scratch_of budget_of ended
export -f run_one replay_one
COUNT="$count"
export ROOT BUILD FAST WORK FINDINGS RUNS_EACH STAMP NICENESS SCRATCH LEDGER END PARALLEL COUNT
printf '%s\n' "${names[@]}" | xargs -P "$PARALLEL" -I{} bash -c 'run_one "$1"' _ {}
# The replay build is built once the fuzzing is over, so that the fuzzing
# starts as soon as its own build is there.
nice ninja -C "$BUILD" -j "$BUILD_JOBS" fuzzers
printf '%s\n' "${names[@]}" | xargs -P "$PARALLEL" -I{} bash -c 'replay_one "$1"' _ {}

# The table: executions per harness (summed over its parts), the seconds it
# ran, executions a second over them, and findings saved (timeouts only when
# confirmed on replay, inputs that failed under the sanitizers included).
total=0
found=0
printf '\n%-22s %14s %8s %9s %9s\n' harness executions seconds exec/s findings
for name in $(printf '%s\n' "${names[@]}" | sort); do
  runs=0
  seconds=0
  [ ! -f "$WORK/$name/executions.txt" ] || read -r runs seconds _ <"$WORK/$name/executions.txt" || true
  n="$(find "$FINDINGS/$name" -type f -newer "$STAMP" \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \
    -o -name 'leak-*' -o -name 'replay-*' \) | wc -l)"
  total=$((total + runs))
  found=$((found + n))
  printf '%-22s %14s %8s %9s %9s\n' "$name" "$runs" "$seconds" "$((runs / (seconds > 0 ? seconds : 1)))" "$n"
done
printf '%-22s %14s %8s %9s %9s\n' total "$total" "" "" "$found"
if [ "$found" -gt 0 ]; then
  echo "fuzz: $found finding(s) under $FINDINGS (logs in $WORK/<name>/log.txt)" >&2
  exit 1
fi
