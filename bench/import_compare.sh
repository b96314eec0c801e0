#!/bin/sh
# Times the same work done by other programs, to compare with import_bench:
#  - MuseScore 3's batch conversion of the 100 test lead sheets (mscore3 -j,
#    offscreen; Debian package musescore3), against BM_ReadTheHundredLeadSheets;
#  - the tesseract command on the 300-dpi page, against
#    BM_RecogniseA300DpiChartPage (same thread limit as the program).
# Usage: bench/import_compare.sh [build folder]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
fixtures=$root/tests/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/import_bench" --benchmark_format=csv 2>/dev/null | tee "$work/bench.csv" | grep -v '^name' || true
ours_sheets=$(grep BM_ReadTheHundredLeadSheets "$work/bench.csv" | cut -d, -f3)
ours_page=$(grep BM_RecogniseA300DpiChartPage "$work/bench.csv" | cut -d, -f3)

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
  theirs=$(echo "($end - $start) * 1000" | bc)
  echo "MuseScore 3 batch conversion: $theirs ms; ours: $ours_sheets ms; ratio $(echo "scale=1; $theirs / $ours_sheets" | bc)"
else
  echo "mscore3 is not installed (Debian package musescore3): no MuseScore comparison"
fi

if command -v tesseract >/dev/null 2>&1; then
  start=$(date +%s.%N)
  OMP_THREAD_LIMIT=${OMP_THREAD_LIMIT:-2} tesseract "$fixtures/scans/grid-05-serif-300.png" - --psm 11 >/dev/null 2>&1
  end=$(date +%s.%N)
  theirs=$(echo "($end - $start) * 1000" | bc)
  echo "tesseract command on the 300-dpi page: $theirs ms; ours: $ours_page ms; ratio $(echo "scale=2; $ours_page / $theirs" | bc)"
else
  echo "the tesseract command is not installed (Debian package tesseract-ocr)"
fi
