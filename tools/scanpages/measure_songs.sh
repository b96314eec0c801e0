#!/bin/sh
# Reads the whole song-book set through the scanner and prints, per set of
# pages (clean, worn and photographed copies of each engraver, typed charts
# per font), how many chords were read exactly in their bar.
# Usage: tools/scanpages/measure_songs.sh [build folder] [set folder]
# The set folder defaults to a fresh one written by make_song_pages.py
# (needs lilypond, mscore3 and ImageMagick; some minutes).
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
set_folder=$2
if [ -z "$set_folder" ]; then
  set_folder=$(mktemp -d)
  trap 'rm -rf "$set_folder"' EXIT
  python3 "$root/tools/scanpages/make_song_pages.py" "$set_folder"
fi
QT_QPA_PLATFORM=offscreen BREVANT_HOME=$(mktemp -d) BREVANT_SCAN_SET=$set_folder \
  "$build/bin/brevant_import_ui_tests" --gtest_also_run_disabled_tests \
  --gtest_filter='ScanAccuracy.DISABLED_TheWholeSongBookSet' | grep -E '^(clean|worn|photo|typed), [^ ]+: '
