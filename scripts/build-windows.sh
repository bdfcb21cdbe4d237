#!/usr/bin/env bash
# Builds the whole program for Windows in build-win/: Qt first when its cache is missing
# (scripts/build-qt-windows.sh), then cotejotabs.exe, cotejotabs-cli.exe with --pdf, the
# launcher and the tests, and with --package the zip and the NSIS installer in build-win/package/.
# Exit status 75: Qt's source could not be fetched.
set -euo pipefail
cd "$(dirname "$0")/.."
package=false
[ "${1:-}" = "--package" ] && package=true

scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64 nsis >/dev/null
status=0
qt=$(scripts/build-qt-windows.sh | tail -n 1) || status=$?
[ "$status" -eq 0 ] || exit "$status"

cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$qt" \
  -DCOTEJO_WITH_QT=ON -DCOTEJO_BUILD_BENCH=OFF >/dev/null
cmake --build build-win -j "${COTEJO_JOBS:-$(nproc)}"
if $package; then
  rm -rf build-win/package
  (cd build-win && cpack -B "$PWD/package" >/dev/null)
  ls build-win/package/cotejotabs-*-win64.zip build-win/package/cotejotabs-*-win64.exe
fi
