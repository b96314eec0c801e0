#!/bin/sh
# Engraves the outside lead sheets of tests/fixtures/scans (outside-*) with
# LilyPond and writes their scanned copies. LilyPond is needed (Debian
# package "lilypond", 2.24) and is not part of the set-up, so this is run by
# hand, and the PNG/JPEG files it writes are committed:
#   tools/importfixtures/engrave_outside_scans.sh [build folder]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
lilypond=$(command -v lilypond || true)
if [ -z "$lilypond" ]; then
  echo "LilyPond is needed to engrave the outside lead sheets (apt-get install lilypond)" >&2
  exit 1
fi
cmake --build "$build" --target outside_scan_fixtures_generator
"$build/bin/outside_scan_fixtures_generator" "$root/tools/importfixtures" \
  "$root/tests/fixtures/scans" "$lilypond"
