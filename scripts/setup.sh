#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, then configures and builds.
# Idempotent: quick when everything is there and nothing changed.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BREVANT_BUILD_DIR:-$ROOT/build}"

# Real package names only: dpkg never reports a name that another package
# merely provides (such as libqt6svg6-dev, provided by qt6-svg-dev) as
# installed, so such a name would make every run install again.
# scripts/check-setup.sh proves that a second run installs nothing.
# Besides the build: python3-mido, the fluidsynth command and a JACK server
# for the audio tests (MIDI read-back, command-line rendering, MIDI out; the
# JACK 2 library replaces JACK 1's for FluidSynth and RtMidi); valgrind for
# the regression case of a read of freed memory; python3 and the icon theme
# some symbols are copied from, for the resource generators' checks.
# poppler-utils (pdfinfo, pdftotext, pdftoppm) reads printed PDFs back in
# the printing tests.
# clang and libclang-rt-14-dev (libFuzzer and the sanitizer runtimes:
# libclang_rt.fuzzer-x86_64.a) build the fuzzing harnesses (scripts/fuzz.sh).
# wamerican (/usr/share/dict/american-english) is the English word list the
# wording test checks the program's help, tips and pages against.
APT_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libqt6svg6 libgl-dev
  libfluidsynth-dev librtmidi-dev libtesseract-dev tesseract-ocr-eng
  libgtest-dev libgmock-dev libbenchmark-dev
  timgm6mb-soundfont fonts-liberation xvfb xauth
  python3-mido fluidsynth jackd2 libjack-jackd2-dev
  valgrind python3 adwaita-icon-theme
  libzip-dev qt6-multimedia-dev
  poppler-utils
  clang libclang-rt-14-dev
  wamerican
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends nodejs npm
fi

# Notation and chord fonts (SIL Open Font License) from npm.
FONT_DIR="$ROOT/.deps"
if [ ! -f "$FONT_DIR/node_modules/@vexflow-fonts/bravura/bravura.otf" ] \
   || [ ! -f "$FONT_DIR/node_modules/@vexflow-fonts/petaluma/petaluma.otf" ] \
   || [ ! -f "$FONT_DIR/node_modules/@vexflow-fonts/petalumascript/petalumascript.otf" ]; then
  mkdir -p "$FONT_DIR"
  (cd "$FONT_DIR" && npm install --no-audit --no-fund --no-save --prefix "$FONT_DIR" \
     @vexflow-fonts/bravura@1.0.2 @vexflow-fonts/petaluma@1.0.1 @vexflow-fonts/petalumascript@1.0.0)
fi

if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
JOBS="${BREVANT_JOBS:-$(nproc)}"
cmake --build "$BUILD" -j "$JOBS"
