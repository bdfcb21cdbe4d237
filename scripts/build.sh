#!/usr/bin/env bash
# Configures and builds the project in build/: every target, or only those named
# (e.g. scripts/build.sh cotejotabs cotejotabs-cli).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$(nproc)" "${targets[@]}"
