#!/usr/bin/env bash
# Cross-builds the Qt-free parts (platform, engine, app, the comparer) and their tests for
# Windows with mingw-w64 in build-win/, and runs the tests under Wine. Installs mingw-w64 and
# Wine when missing; skips with one line only when they cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! dpkg-query -W -f='${Status}' wine64 2>/dev/null | grep -q "ok installed"; then
  if ! scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64; then
    echo "windows: SKIPPED, mingw-w64 and Wine could not be installed on this machine"
    exit 0
  fi
fi

jobs="$(nproc)"
if [ "$jobs" -gt 4 ]; then jobs=4; fi
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCOTEJO_WITH_QT=OFF -DCOTEJO_BUILD_BENCH=OFF >/dev/null
cmake --build build-win -j "$jobs"

# The toolchain runs every .exe in a Wine prefix of the build's own (build-win/wine). Start its
# server and system processes first, detached from ctest's output pipes: started by the first
# test instead, they would hold that test's output open; and keep them up for the whole run.
export WINEPREFIX="$PWD/build-win/wine" WINEDEBUG=-all
wine=$(sed -n 's/^COTEJO_WINE:FILEPATH=//p' build-win/CMakeCache.txt)
server=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$server" -k 2>/dev/null || true' EXIT
"$server" -p </dev/null >/dev/null 2>&1
"$wine" wineboot </dev/null >/dev/null 2>&1
ctest --test-dir build-win --output-on-failure -j "$jobs"
