#!/usr/bin/env bash
# Cross-builds for Windows with mingw-w64 and runs the tests under Wine.
# With Qt for Windows in its cache (scripts/build-qt-windows.sh) the whole program is built in
# build-win/ with the zip and the installer (scripts/build-windows.sh --package), and every
# test runs, the GUI tests with the offscreen platform. When the cache is missing, Qt is built
# first on a machine with at least COTEJO_QT_MIN_CORES cores (8); otherwise only the Qt-free
# parts are built and tested (build-win-core/) and a SKIPPED line names the command for the rest.
# Exit status 77: (partly) skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64 nsis >/dev/null; then
  echo "windows: SKIPPED, mingw-w64, Wine and NSIS could not be installed on this machine"
  exit 77
fi

cores=$(nproc)
min_cores=${COTEJO_QT_MIN_CORES:-8}
skipped=""
if scripts/build-qt-windows.sh --check >/dev/null || [ "$cores" -ge "$min_cores" ]; then
  status=0
  scripts/build-windows.sh --package || status=$?
  if [ "$status" -eq 75 ]; then
    skipped="Qt's source (Debian's qt6-base) could not be fetched, so only the Qt-free parts were tested; run: scripts/build-windows.sh --package"
  elif [ "$status" -ne 0 ]; then
    exit "$status"
  else
    build=build-win
  fi
else
  skipped="Qt for Windows is not in its cache and building it on $cores cores (< $min_cores) would take too long, so only the Qt-free parts were tested; run: scripts/build-windows.sh --package"
fi
if [ -n "$skipped" ]; then
  build=build-win-core
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCOTEJO_WITH_QT=OFF -DCOTEJO_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$cores"
fi

# The build's programs run in a Wine prefix of its own ($build/wine). Start its server and
# system processes first, detached from ctest's output pipes: started by the first test
# instead, they would hold that test's output open; and keep them up for the whole run.
export WINEPREFIX="$PWD/$build/wine" WINEDEBUG=-all
wine=$(sed -n 's/^COTEJO_WINE:FILEPATH=//p' "$build/CMakeCache.txt")
server=$(command -v wineserver || echo /usr/lib/wine/wineserver)
trap '"$server" -k 2>/dev/null || true' EXIT
"$server" -p </dev/null >/dev/null 2>&1
"$wine" wineboot </dev/null >/dev/null 2>&1
scripts/wine-test-env.sh "$WINEPREFIX" "$wine"
jobs=$cores
if [ "$jobs" -gt 6 ]; then jobs=6; fi
# Under Wine on a busy machine timers and posted events can come in another order than usual
# (the window tests once hung there: a report finished before its window's close was handled,
# and its preview, which no script closed, waited; the harness now leaves it). A test that
# fails is run once more, and only two failures in a row fail the stage.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:2

if [ -n "$skipped" ]; then
  echo "windows: SKIPPED, $skipped"
  exit 77
fi
