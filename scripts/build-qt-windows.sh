#!/usr/bin/env bash
# Cross-builds Qt for Windows (mingw-w64, shared libraries) from Debian's own qt6-base source,
# the same version as the native Qt the Linux build uses, with only the modules and plugins the
# program needs. The result goes to a cache outside the work tree, shared by every clone:
#   ${COTEJO_QT_WINDOWS:-${XDG_CACHE_HOME:-~/.cache}/cotejotabs/qt-<version>-mingw-w64}
# Does nothing when a complete build of that version is there. Prints the folder on the last line.
# --check: only tells, by its status (0 or 1), whether that build is there.
# Exit status: 0 built or present, 75 the source could not be fetched (no network or no
# archive), anything else a failed build.
# Jobs: COTEJO_JOBS (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

fetch_failed() {
  echo "build-qt-windows: $*" >&2
  exit 75
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

check=false
[ "${1:-}" = "--check" ] && check=true
$check || scripts/install-deps.sh g++-mingw-w64-x86-64-posix dpkg-dev xz-utils

native_version=$(dpkg-query -W -f='${Version}' qt6-base-dev) # e.g. 6.4.2+dfsg-10
upstream=${native_version%%+*}
upstream=${upstream%%-*}
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/cotejotabs"
prefix="${COTEJO_QT_WINDOWS:-$cache_root/qt-$upstream-mingw-w64}"
stamp="$prefix/cotejotabs-qt-complete"

# The stamp is written last, after a full install; it names the Debian version it came from.
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$native_version" ]; then
  echo "$prefix"
  exit 0
fi
if $check; then
  echo "$prefix"
  exit 1
fi

# apt-get source needs a deb-src entry for Debian's archive; add one beside the deb entry, with
# its URIs, suites and key, when apt knows no source for qt6-base.
has_source() { [ -n "$(apt-cache showsrc qt6-base 2>/dev/null)" ]; }
if ! has_source; then
  entry=/etc/apt/sources.list.d/cotejotabs-deb-src.sources
  stanzas=$(awk -v RS= -v ORS="\n\n" '/(^|\n)Types:[^\n]*deb/ && /URIs:[^\n]*\/debian\/?(\n|$)/' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  if [ -n "$stanzas" ]; then
    printf '%s\n' "$stanzas" | sed 's/^Types:.*/Types: deb-src/' | "${as_root[@]}" tee "$entry" >/dev/null
  else
    # One-line format (sources.list): deb [opts] URI suite components
    lines=$(grep -hE '^deb\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | grep -E '/debian/?\s' || true)
    [ -n "$lines" ] || fetch_failed "no Debian archive entry in the apt sources to copy a deb-src entry from"
    printf '%s\n' "$lines" | sed 's/^deb\s/deb-src /' | "${as_root[@]}" tee "${entry%.sources}.list" >/dev/null
  fi
  echo "build-qt-windows: added a deb-src entry in /etc/apt/sources.list.d/" >&2
  "${as_root[@]}" apt-get update -qq || fetch_failed "apt-get update failed"
  has_source || fetch_failed "the archive offers no source for qt6-base"
fi

downloads="$cache_root/downloads"
mkdir -p "$downloads"
orig="$downloads/qt6-base_$upstream+dfsg.orig.tar.xz"
if [ ! -f "$orig" ]; then
  # Exactly the native version; apt-get refuses when the archive no longer has it.
  (cd "$downloads" && apt-get source --download-only "qt6-base=$native_version") ||
    fetch_failed "apt-get source qt6-base=$native_version failed"
fi
[ -f "$orig" ] || fetch_failed "the source of qt6-base $native_version has no $(basename "$orig")"

# An interrupted build goes on where it stopped; the tree is removed once Qt is installed.
work="$cache_root/build-qt-$upstream"
src="$work/qtbase-everywhere-src-$upstream"
rm -rf "$prefix"
if [ ! -f "$work/unpacked" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  tar -xJf "$orig" -C "$work"
  [ -d "$src" ] || { echo "build-qt-windows: $src missing after unpacking" >&2; exit 1; }
  touch "$work/unpacked"
fi

# Core, Gui, Widgets, PrintSupport and Test; the windows and offscreen platforms and the
# Windows styles. OpenGL stays on: the windows platform plugin of 6.4.2 does not compile
# without it, and Direct2D too (the DirectWrite font engine that printing uses is built with
# it). Tablet support is off: Debian's source lacks its third-party header. Qt links against the
# mingw runtime DLLs (no -static).
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-compilers.cmake" \
  -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF \
  -DFEATURE_xml=OFF -DFEATURE_system_zlib=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_direct2d=ON -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
  -DFEATURE_vulkan=OFF
cmake --build "$work/build" -j "${COTEJO_JOBS:-$(nproc)}"
cmake --install "$work/build"
# Qt's licence texts, its bundled libraries' included, go out with the DLLs.
cp -r "$src/LICENSES" "$prefix/LICENSES"
printf '%s\n' "$native_version" >"$stamp"
rm -rf "$work"
cd "$root"
echo "$prefix"
