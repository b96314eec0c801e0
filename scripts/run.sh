#!/usr/bin/env bash
# Set-up, build and launch Brevant.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BUILD="${BREVANT_BUILD_DIR:-$ROOT/build}"
exec "$BUILD/bin/brevant" "$@"
