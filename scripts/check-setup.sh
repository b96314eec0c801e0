#!/usr/bin/env bash
# Proves that the set-up is idempotent: after one run, a second run needs
# neither network nor root. The second run gets stand-ins for apt-get, apt,
# sudo and npm that fail when called, so it passes only when it installs
# nothing (it still checks the packages and lets the build find that
# everything is current).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$ROOT/scripts/setup.sh" >/dev/null

STUBS="$(mktemp -d -t brevant-setup-check-XXXXXX)"
trap 'rm -rf "$STUBS"' EXIT
for tool in apt-get apt sudo npm; do
  cat >"$STUBS/$tool" <<STUB
#!/bin/sh
echo "check-setup: the second set-up run called $tool \$*" >&2
exit 97
STUB
  chmod +x "$STUBS/$tool"
done

if ! PATH="$STUBS:$PATH" bash "$ROOT/scripts/setup.sh" >"$STUBS/second-run.log" 2>&1; then
  echo "check-setup: the second run of scripts/setup.sh would install something:" >&2
  cat "$STUBS/second-run.log" >&2
  exit 1
fi
echo "check-setup: a second run of scripts/setup.sh installs nothing"
