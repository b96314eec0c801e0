#!/usr/bin/env bash
# Set-up, build and run every test: under ctest (a process per test case),
# then each test program whole, shuffled (scripts/run-whole.sh). Tests never
# touch the user's storage: each test gets a fresh folder under a temporary
# BREVANT_HOME.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BUILD="${BREVANT_BUILD_DIR:-$ROOT/build}"
TMP_HOME="$(mktemp -d -t brevant-home-XXXXXX)"
trap 'rm -rf "$TMP_HOME"' EXIT
export BREVANT_HOME="$TMP_HOME"
export QT_QPA_PLATFORM=offscreen
# The tests see only the fonts the set-up provides (tests/common/fonts.conf),
# so that a font installed for a tool does not change rendered pictures.
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$ROOT/tests/common/fonts.conf}"
cd "$BUILD"
ctest --output-on-failure -j "${BREVANT_JOBS:-$(nproc)}" "$@"
# Each test program also runs whole in one process, its tests shuffled.
BREVANT_BUILD_DIR="$BUILD" "$ROOT/scripts/run-whole.sh"
