#!/bin/sh
# Times the same work done by other programs, to compare with import_bench:
#  - MuseScore 3's batch conversion of the 100 test lead sheets (mscore3 -j,
#    offscreen; Debian package musescore3), against BM_ReadTheHundredLeadSheets;
#  - the tesseract command on the 300-dpi page, against
#    BM_RecogniseA300DpiChartPage, with the same threads as the program.
# Usage: bench/import_compare.sh [build folder]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
fixtures=$root/tests/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One benchmark a run: the CSV writer wants the same counters in every row,
# and the benchmarks count different things.
ours() {
  "$build/bin/import_bench" --benchmark_filter="^$1(/|\$)" --benchmark_format=csv 2>/dev/null > "$work/$1.csv" || true
  grep "^\"*$1[/\",]" "$work/$1.csv" | head -n 1 | cut -d, -f3
}
ours_sheets=$(ours BM_ReadTheHundredLeadSheets)
ours_page=$(ours BM_RecogniseA300DpiChartPage)
echo "import_bench: the 100 lead sheets read in ${ours_sheets:-?} ms; the 300-dpi page read in ${ours_page:-?} ms"
if [ -z "$ours_sheets" ] || [ -z "$ours_page" ]; then
  echo "import_bench gave no time (is it built in $build/bin?)" >&2
  exit 1
fi

if command -v mscore3 >/dev/null 2>&1; then
  printf '[' > "$work/job.json"
  first=1
  for f in "$fixtures"/musicxml/leadsheets/*; do
    [ $first = 1 ] || printf ',' >> "$work/job.json"
    first=0
    printf '{"in":"%s","out":"%s/%s.mscz"}' "$f" "$work" "$(basename "$f")" >> "$work/job.json"
  done
  printf ']' >> "$work/job.json"
  start=$(date +%s.%N)
  QT_QPA_PLATFORM=offscreen mscore3 -j "$work/job.json" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  converted=$(ls "$work"/*.mscz 2>/dev/null | wc -l)
  theirs=$(echo "($end - $start) * 1000" | bc)
  echo "MuseScore 3 batch conversion: $theirs ms ($converted of 100 files written); ours: $ours_sheets ms; ratio $(echo "scale=1; $theirs / $ours_sheets" | bc)"
else
  echo "mscore3 is not installed (Debian package musescore3): no MuseScore comparison"
fi

if command -v tesseract >/dev/null 2>&1; then
  # Like for like: the command gets the threads our recognition runs with
  # (import_bench reports them), the same page and the same page layout
  # mode, and its best of three runs is set against our mean of three.
  threads=$(awk -F, '/^name,/ { for (i = 1; i <= NF; ++i) if ($i == "\"threads\"" || $i == "threads") col = i }
    /BM_RecogniseA300DpiChartPage/ && col { print $col; exit }' "$work/BM_RecogniseA300DpiChartPage.csv" | tr -d '"')
  threads=${threads%%.*}
  [ -n "$threads" ] && [ "$threads" -gt 0 ] 2>/dev/null || threads=1
  best=""
  for run in 1 2 3; do
    start=$(date +%s.%N)
    OMP_THREAD_LIMIT=$threads tesseract "$fixtures/scans/grid-05-serif-300.png" - --psm 11 >/dev/null 2>&1
    end=$(date +%s.%N)
    took=$(echo "($end - $start) * 1000" | bc)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc)" = 1 ]; then best=$took; fi
  done
  verdict="no slower"
  [ "$(echo "$ours_page > $best" | bc)" = 1 ] && verdict="SLOWER"
  echo "tesseract command on the 300-dpi page with $threads thread(s): $best ms; ours with $threads: $ours_page ms; ratio $(echo "scale=2; $ours_page / $best" | bc) ($verdict)"
else
  echo "the tesseract command is not installed (Debian package tesseract-ocr)"
fi
