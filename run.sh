#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in examples/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
cd examples
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the command-line comparer on the sample modules instead."
  exec ../build/cli/cotejotabs-cli modulo_v1.clw modulo_v2.clw
fi
exec ../build/ui/cotejotabs
