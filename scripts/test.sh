#!/usr/bin/env bash
# Set-up, build and run every test. Tests never touch the user's storage: each
# test process gets a fresh folder under a temporary BREVANT_HOME.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BUILD="${BREVANT_BUILD_DIR:-$ROOT/build}"
TMP_HOME="$(mktemp -d -t brevant-home-XXXXXX)"
trap 'rm -rf "$TMP_HOME"' EXIT
export BREVANT_HOME="$TMP_HOME"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j "${BREVANT_JOBS:-$(nproc)}" "$@"
