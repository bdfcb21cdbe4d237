#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test stage. Ends with one line per stage:
# passed, skipped (with the reason and the command that runs it) or failed, and its time.
# Exits non-zero when a stage failed.
set -uo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh || exit 1

out=$(mktemp)
trap 'rm -f "$out"' EXIT
summary=()
failed=0
# A stage passes with status 0, is skipped with 77 (its last SKIPPED line says why), fails otherwise.
stage() {
  local name=$1 start=$SECONDS status
  shift
  echo "=== $name"
  "$@" 2>&1 | tee "$out"
  status=${PIPESTATUS[0]}
  local took=$((SECONDS - start))
  local time
  time=$(printf '%dm%02ds' $((took / 60)) $((took % 60)))
  case $status in
  0) summary+=("$name: passed in $time") ;;
  77) summary+=("$name: skipped, $(grep 'SKIPPED' "$out" | tail -n 1 | sed 's/^.*SKIPPED, //') ($time)") ;;
  *) summary+=("$name: FAILED (status $status) after $time"); failed=1 ;;
  esac
  return "$status"
}
unit_tests() { QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"; }

stage format scripts/check-format.sh
if stage build scripts/build.sh; then
  stage tests unit_tests
  stage sanitizers scripts/sanitize.sh
  stage fuzz scripts/fuzz.sh
  stage package scripts/test-package.sh
fi
stage windows scripts/test-windows.sh
stage "windows GUI" scripts/test-windows-gui.sh

echo "=== summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
