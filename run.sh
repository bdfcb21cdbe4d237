#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in examples/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh cotejotabs cotejotabs-cli # the program alone, no tests or benchmarks
cd examples
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the command-line comparer on the sample modules instead."
  # Status 1 only says that the modules differ, which is what the samples show.
  status=0
  ../build/cli/cotejotabs-cli modulo_v1.clw modulo_v2.clw || status=$?
  [ "$status" -le 1 ] || exit "$status"
  exit 0
fi
exec ../build/ui/cotejotabs
