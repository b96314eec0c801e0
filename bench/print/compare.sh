#!/usr/bin/env bash
# A review tool, not a test and not part of the set-up: prints the two
# engraving test charts (tests/fixtures/engraving/engraving.xml: "Every Form
# Mark" and "D.S. al Fine") through the program's printing (print_bench
# --once: song file in, PDF out, the default layout) and has LilyPond engrave
# the same charts from bench/print/form-marks.ly, then writes every page of
# both as PNG files of the same size into one folder, to be looked at side by
# side:
#   <chart>-brevant-<page>.png   our printed page
#   <chart>-lilypond-<page>.png  LilyPond's page
#   <chart>-side-by-side.png     both first pages, ours on the left (only
#                                where ImageMagick's montage is installed)
# It needs LilyPond (Debian's "lilypond" package) and pdftoppm (poppler-utils),
# neither of which the set-up installs, and a built print_bench.
#   bench/print/compare.sh [folder]   (default: <build>/engraving-compare;
#                                      BREVANT_BUILD names the build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BREVANT_BUILD:-$root/build}"
out="${1:-$build/engraving-compare}"
book="$root/tests/fixtures/engraving/engraving.xml"
ly="$root/bench/print/form-marks.ly"
bench="$build/bin/print_bench"
# A4 at 150 dots an inch: both programs print on A4.
width=1240
height=1754

if ! command -v lilypond > /dev/null; then
  echo "compare.sh: LilyPond is not installed. It is a review tool's need, not the set-up's:" >&2
  echo "  apt-get install -y lilypond" >&2
  exit 1
fi
if ! command -v pdftoppm > /dev/null; then
  echo "compare.sh: pdftoppm is not installed: apt-get install -y poppler-utils" >&2
  exit 1
fi
if [[ ! -x "$bench" ]]; then
  echo "compare.sh: print_bench is not built: cmake --build $build --target print_bench" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rm -f "$out"/*-brevant-*.png "$out"/*-lilypond-*.png "$out"/*-side-by-side.png

# The song file of one song of the book (print_bench prints the first song
# of the file it is given).
song_file() {
  awk -v id="$1" '
    /^<p>$/ { block = $0 "\n"; inside = 1; next }
    inside { block = block $0 "\n" }
    inside && /^<\/p>$/ { if (index(block, "<h>" id ",")) { printf "%s", block; found = 1 }; inside = 0 }
    END { exit found ? 0 : 1 }' "$book" > "$2"
}

# Every page of a PDF as <prefix>-<page>.png at the common size.
pages_to_png() {
  pdftoppm -png -scale-to-x "$width" -scale-to-y "$height" "$1" "$work/page"
  local n=0
  for page in $(ls "$work"/page-*.png | sort -V); do
    n=$((n + 1))
    mv "$page" "$2-$n.png"
  done
  echo "$n"
}

lilypond --silent -o "$work/lily" "$ly"

for chart in every-form-mark:EngravingFormMarks01 ds-al-fine:EngravingDSalFine001; do
  name="${chart%%:*}"
  id="${chart##*:}"
  song_file "$id" "$work/$name.xml" || { echo "compare.sh: no song $id in $book" >&2; exit 1; }
  HOME_DIR="$(mktemp -d)"
  BREVANT_HOME="$HOME_DIR" QT_QPA_PLATFORM=offscreen "$bench" --once "$work/$name.xml" "$work/$name.pdf" > /dev/null
  rm -rf "$HOME_DIR"
  ours=$(pages_to_png "$work/$name.pdf" "$out/$name-brevant")
  theirs=$(pages_to_png "$work/lily-$name.pdf" "$out/$name-lilypond")
  echo "$name: our print $ours page(s), LilyPond $theirs page(s)"
  if command -v montage > /dev/null && montage -version 2> /dev/null | grep -q ImageMagick; then
    montage "$out/$name-brevant-1.png" "$out/$name-lilypond-1.png" -tile 2x1 -geometry +8+0 \
      "$out/$name-side-by-side.png"
  fi
done
echo "Pages for review (${width}x${height} each): $out"
