#!/bin/sh
# Times the same work done by other programs, to compare with import_bench:
#  - MuseScore 3's batch conversion (mscore3 -j, offscreen; Debian package
#    musescore3) of 120 lead sheets made like the ones people share, with
#    lyrics, several parts and many jumps (bench/make_lead_sheets.py), against
#    BM_ReadTheBenchLeadSheets reading the same files in one process; then
#    the share of our import that plays the form through (callgrind's count
#    of instructions, when valgrind is installed);
#  - the tesseract command on the 300-dpi page, against
#    BM_RecogniseA300DpiChartPage (the scanner's whole reading of the page),
#    with the same threads as the program, in CPU time; the ratio and
#    whether ours is slower are printed.
# The machine may be shared with other work, which stretches the wall time of
# both sides unevenly: the lead sheets are compared in CPU time (user + sys),
# each side's least of several runs taken in turn. Start-up is left out on
# both sides: import_bench times its loop only, and MuseScore's start-up (the
# CPU time of an empty batch) is taken off its batch. Wall times are shown
# beside them.
# Usage: bench/import_compare.sh [build folder] [runs, 3 by default]
# (IMPORT_COMPARE_PAGE_ONLY=1 compares the page reading alone).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-3}
fixtures=$root/tests/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One benchmark a run: the CSV writer wants the same counters in every row,
# and the benchmarks count different things. Prints the row's real and CPU
# time (ms); further arguments go to import_bench.
ours() {
  name=$1
  shift
  "$build/bin/import_bench" --benchmark_filter="^$name(/|\$)" --benchmark_format=csv "$@" 2>/dev/null \
    > "$work/$name.csv" || true
  grep "^\"*$name[/\",]" "$work/$name.csv" | head -n 1 | cut -d, -f3,4 | tr , ' '
}
least() { # the smaller of two numbers, the second when the first is empty
  if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc)" = 1 ]; then echo "$2"; else echo "$1"; fi
}

# The page reading against the tesseract command.
compare_page() {
  if command -v tesseract >/dev/null 2>&1 && [ -x /usr/bin/time ]; then
    # Like for like: the command gets the threads our recognition runs with
    # (import_bench reports them), the same page and the same page layout
    # mode. Ours is the scanner's whole reading of the page (prepared, looked
    # at for staves and strokes, read, unsure words read again), the file
    # decoded before the timing; the command's time holds its start-up and
    # the decoding. Compared in CPU time (user + sys of the whole process on
    # both sides: a shared machine stretches wall times unevenly), each
    # side's least of several runs taken in turn; wall times beside them.
    threads=$(awk -F, '/^name,/ { for (i = 1; i <= NF; ++i) if ($i == "\"threads\"" || $i == "threads") col = i }
      /BM_RecogniseA300DpiChartPage/ && col { print $col; exit }' "$work/BM_RecogniseA300DpiChartPage.csv" | tr -d '"')
    threads=${threads%%.*}
    [ -n "$threads" ] && [ "$threads" -gt 0 ] 2>/dev/null || threads=1
    page_cpu="" page_wall="" cmd_cpu="" cmd_wall=""
    run=0
    while [ $run -lt "$runs" ]; do
      run=$((run + 1))
      set -- $(ours BM_RecogniseA300DpiChartPage)
      [ -n "$2" ] || { echo "import_bench could not read the page" >&2; exit 1; }
      page_wall=$(least "$page_wall" "$1"); page_cpu=$(least "$page_cpu" "$2")
      OMP_THREAD_LIMIT=$threads /usr/bin/time -f "%U %S %e" -o "$work/time" \
        tesseract "$fixtures/scans/grid-05-serif-300.png" - --psm 11 >/dev/null 2>&1 || true
      set -- $(awk '{ print ($1 + $2) * 1000, $3 * 1000 }' "$work/time")
      cmd_cpu=$(least "$cmd_cpu" "$1"); cmd_wall=$(least "$cmd_wall" "$2")
    done
    # The command's start-up: the same command on a blank page of 8 pixels.
    startup=""
    if convert -size 8x8 xc:white "$work/blank.png" 2>/dev/null; then
      for run in 1 2 3; do
        OMP_THREAD_LIMIT=$threads /usr/bin/time -f "%U %S" -o "$work/time" \
          tesseract "$work/blank.png" - --psm 11 >/dev/null 2>&1 || true
        startup=$(least "$startup" "$(awk '{ print ($1 + $2) * 1000 }' "$work/time")")
      done
    fi
    verdict="no slower"
    [ "$(echo "$page_cpu > $cmd_cpu" | bc)" = 1 ] && verdict="SLOWER"
    echo "the 300-dpi page with $threads thread(s), least of $runs runs: tesseract command $cmd_cpu ms CPU ($cmd_wall ms wall);" \
      "our reading $page_cpu ms CPU ($page_wall ms wall)"
    echo "page reading, ours to the tesseract command: $(echo "scale=2; $page_cpu / $cmd_cpu" | bc) in CPU time" \
      "(in wall time: $(echo "scale=2; $page_wall / $cmd_wall" | bc)): $verdict"
    if [ -n "$startup" ]; then
      echo "the command's start-up (a blank page) takes $startup ms CPU; left out, ours to the command is" \
        "$(echo "scale=2; $page_cpu / ($cmd_cpu - $startup)" | bc) (ours loads its engine once a request: in the first of 3 iterations)"
    fi
  else
    echo "the tesseract command (Debian package tesseract-ocr) or /usr/bin/time (package time) is not installed"
  fi
}

ours_sheets=$(ours BM_ReadTheHundredLeadSheets | cut -d' ' -f1)
ours_page=$(ours BM_RecogniseA300DpiChartPage | cut -d' ' -f1)
echo "import_bench: the 100 test lead sheets read in ${ours_sheets:-?} ms; the 300-dpi page read in ${ours_page:-?} ms"
if [ -z "$ours_sheets" ] || [ -z "$ours_page" ]; then
  echo "import_bench gave no time (is it built in $build/bin?)" >&2
  exit 1
fi

# IMPORT_COMPARE_PAGE_ONLY=1: only the page reading is compared.
if [ "${IMPORT_COMPARE_PAGE_ONLY:-0}" = 1 ]; then
  compare_page
  exit 0
fi

sheets=$work/sheets
python3 "$root/bench/make_lead_sheets.py" "$sheets" 120
export BREVANT_BENCH_LEADSHEETS="$sheets"
echo "lead sheets made like shared ones: $(ls "$sheets" | wc -l) files, $(du -sk "$sheets" | cut -f1) KiB; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

if command -v mscore3 >/dev/null 2>&1 && [ -x /usr/bin/time ]; then
  printf '[' > "$work/job.json"
  first=1
  for f in "$sheets"/*; do
    [ $first = 1 ] || printf ',' >> "$work/job.json"
    first=0
    printf '{"in":"%s","out":"%s/%s.mscz"}' "$f" "$work" "$(basename "$f")" >> "$work/job.json"
  done
  printf ']' >> "$work/job.json"
  printf '[]' > "$work/empty.json"
  # CPU and wall time (s) of one MuseScore batch.
  theirs() {
    QT_QPA_PLATFORM=offscreen /usr/bin/time -f "%U %S %e" -o "$work/time" mscore3 -j "$1" >/dev/null 2>&1 || true
    awk '{ print $1 + $2, $3 }' "$work/time"
  }
  ours_cpu="" ours_wall="" batch_cpu="" batch_wall="" start_cpu="" start_wall=""
  run=0
  while [ $run -lt "$runs" ]; do
    run=$((run + 1))
    set -- $(ours BM_ReadTheBenchLeadSheets --benchmark_min_time=2)
    [ -n "$2" ] || { echo "import_bench could not read the lead sheets" >&2; exit 1; }
    ours_wall=$(least "$ours_wall" "$1"); ours_cpu=$(least "$ours_cpu" "$2")
    rm -f "$work"/*.mscz
    set -- $(theirs "$work/job.json")
    batch_cpu=$(least "$batch_cpu" "$1"); batch_wall=$(least "$batch_wall" "$2")
    converted=$(ls "$work"/*.mscz 2>/dev/null | wc -l)
    set -- $(theirs "$work/empty.json")
    start_cpu=$(least "$start_cpu" "$1"); start_wall=$(least "$start_wall" "$2")
    echo "run $run: ours $ours_cpu ms CPU; MuseScore's batch $batch_cpu s CPU ($converted of 120 files written), its start-up $start_cpu s CPU"
  done
  theirs_cpu=$(echo "($batch_cpu - $start_cpu) * 1000" | bc)
  theirs_wall=$(echo "($batch_wall - $start_wall) * 1000" | bc)
  echo "MuseScore 3 converting the 120 lead sheets, start-up left out: $theirs_cpu ms CPU ($theirs_wall ms wall);" \
    "ours reading them: $ours_cpu ms CPU ($ours_wall ms wall); least of $runs runs each"
  echo "ratio in CPU time: $(echo "scale=1; $theirs_cpu / $ours_cpu" | bc) (in wall time: $(echo "scale=1; $theirs_wall / $ours_wall" | bc));" \
    "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
else
  echo "mscore3 (Debian package musescore3) or /usr/bin/time (package time) is not installed: no MuseScore comparison"
fi

if command -v valgrind >/dev/null 2>&1 && command -v callgrind_annotate >/dev/null 2>&1; then
  # Instructions are counted, not timed: the share holds on a busy machine.
  # With the recognition's thread limit already set, import_bench does not
  # start itself again (which valgrind would not follow).
  OMP_THREAD_LIMIT=1 valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$build/bin/import_bench" \
    --benchmark_filter='^BM_ReadTheBenchLeadSheets$' --benchmark_min_time=0.001 >/dev/null 2>&1 || true
  # A function's instructions, with the callees': callgrind lists the parts
  # of a function inlined from other sources apart, so they are added up.
  # Run from the root: where the sources can be found from the current
  # folder, the function would be listed twice (by its full and its relative
  # path) and counted twice.
  inclusive() {
    (cd / && callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind.out" 2>/dev/null) | grep -v '=>' |
      grep ":QRVMusicXmlParser::$1(" | awk '{ gsub(",", "", $1); sum += $1 } END { if (sum) printf "%.0f\n", sum }'
  }
  import=$(inclusive parse)
  playing=$(inclusive unplayableBar)
  if [ -n "$import" ] && [ -n "$playing" ]; then
    echo "the form's play-through: $playing of the import's $import instructions ($(echo "scale=3; 100 * $playing / $import" | bc)%)"
  else
    echo "callgrind gave no count for the import or its play-through"
  fi
  # Instructions on both sides, which a busy machine does not change: CPU
  # times on a shared machine favour the short side (ours lasts seconds and
  # may fall in a quiet spell, MuseScore's batch lasts a minute). Counting
  # MuseScore under valgrind takes about a minute a file, so only when asked:
  # IMPORT_COMPARE_INSTRUCTIONS=N counts N of the lead sheets, spread over
  # the set.
  sample=${IMPORT_COMPARE_INSTRUCTIONS:-0}
  if [ "$sample" -gt 0 ] 2>/dev/null && command -v mscore3 >/dev/null 2>&1; then
    mkdir -p "$work/sample" "$work/sample-out"
    ls "$sheets" | awk -v n="$sample" -v total="$(ls "$sheets" | wc -l)" \
      'NR % int(total / n > 1 ? total / n : 1) == 1 && count < n { print; count++ }' |
      while read -r f; do cp "$sheets/$f" "$work/sample/"; done
    picked=$(ls "$work/sample" | wc -l)
    printf '[' > "$work/sample.json"
    first=1
    for f in "$work/sample"/*; do
      [ $first = 1 ] || printf ',' >> "$work/sample.json"
      first=0
      printf '{"in":"%s","out":"%s/%s.mscz"}' "$f" "$work/sample-out" "$(basename "$f")" >> "$work/sample.json"
    done
    printf ']' >> "$work/sample.json"
    # The instructions valgrind counts for a whole MuseScore batch.
    counted() {
      QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$work/ms.out" mscore3 -j "$1" \
        >/dev/null 2>"$work/ms.log" || true
      awk '/I *refs:/ { gsub(",", "", $NF); print $NF }' "$work/ms.log"
    }
    batch=$(counted "$work/sample.json")
    start=$(counted "$work/empty.json")
    OMP_THREAD_LIMIT=1 BREVANT_BENCH_LEADSHEETS="$work/sample" valgrind --tool=callgrind \
      --callgrind-out-file="$work/sample.out" "$build/bin/import_bench" --benchmark_format=csv \
      --benchmark_filter='^BM_ReadTheBenchLeadSheets$' --benchmark_min_time=0.001 >"$work/sample.csv" 2>/dev/null || true
    # Every file is read once before the timing and once a timed iteration.
    iterations=$(grep '^"*BM_ReadTheBenchLeadSheets[",]' "$work/sample.csv" | head -n 1 | cut -d, -f2)
    reads=$(( picked * (${iterations:-0} + 1) ))
    mine=$(cd / && callgrind_annotate --inclusive=yes --threshold=100 "$work/sample.out" 2>/dev/null | grep -v '=>' |
      grep ":QRVMusicXmlParser::parse(QString" | awk '{ gsub(",", "", $1); sum += $1 } END { if (sum) printf "%.0f\n", sum }')
    if [ -n "$batch" ] && [ -n "$start" ] && [ -n "$mine" ] && [ -n "$iterations" ]; then
      theirs_file=$(echo "($batch - $start) / $picked" | bc)
      ours_file=$(echo "$mine / $reads" | bc)
      echo "instructions a lead sheet ($picked of them): MuseScore 3 $theirs_file (start-up left out), ours $ours_file;" \
        "ratio $(echo "scale=1; $theirs_file / $ours_file" | bc)"
    else
      echo "valgrind gave no instruction count for the sample"
    fi
  fi
else
  echo "valgrind is not installed: the play-through's share is not counted"
fi

compare_page
