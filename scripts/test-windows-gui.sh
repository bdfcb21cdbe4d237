#!/usr/bin/env bash
# The Windows build on a desktop: Wine on Xvfb, with openbox as the window manager.
#  1. The five windows open with their titles and with the sizes that the dialog units of the
#     fonts Windows gives them make (tests/ui/real). --screenshots saves them in docs/windows/.
#  2. Two copies of the program from the zip, working in one folder: the second one's analysis
#     meets the first one's RESUMEN through real share modes, shows "Access Denied" and
#     "File Access Error", and ends with status 1; the first one goes on and ends normally.
#  3. The installer in a scratch Wine prefix: silent install (/S), a start through the
#     shortcut's launcher in its working folder, silent uninstall, and what is left.
# Needs build-win/ with Qt and its packages (scripts/build-windows.sh --package); exits 77 with
# a SKIPPED line without them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
shots=""
[ "${1:-}" = "--screenshots" ] && shots="$root/docs/windows"

build=build-win
zip=$(ls "$build"/package/cotejotabs-*-win64.zip 2>/dev/null | head -n 1 || true)
installer=$(ls "$build"/package/cotejotabs-*-win64.exe 2>/dev/null | head -n 1 || true)
if [ ! -f "$build/cotejotabs.exe" ] || [ -z "$zip" ] || [ -z "$installer" ]; then
  echo "windows GUI: SKIPPED, the Windows build with Qt and its zip and installer are not there; run: scripts/build-windows.sh --package && scripts/test-windows-gui.sh"
  exit 77
fi
scripts/install-deps.sh xvfb xauth openbox xdotool >/dev/null

fail() {
  echo "windows GUI: $*" >&2
  exit 1
}
wine=$(sed -n 's/^COTEJO_WINE:FILEPATH=//p' "$build/CMakeCache.txt")
server=$(command -v wineserver || echo /usr/lib/wine/wineserver)
scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  WINEPREFIX="$scratch/prefix" "$server" -k 2>/dev/null || true
  WINEPREFIX="$root/$build/wine" "$server" -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display" WINEDEBUG=-all
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

windows_path() { # a Linux path as Wine's Z: drive shows it
  local p=${1//\//\\}
  echo "Z:$p"
}

# 1. The five windows, run from the build tree (its wrapper finds Qt's DLLs).
echo "windows GUI: the five windows on the desktop"
[ -n "$shots" ] && mkdir -p "$shots"
# Qt Test's report goes to a file: under Wine its console output is lost.
status=0
COTEJO_SCREENSHOTS=${shots:+$(windows_path "$shots")} timeout 120 "$build/wine-run" \
  "$build/ui_real_windows_tests.exe" -platform windows -o "$(windows_path "$scratch/real.txt"),txt" \
  </dev/null >/dev/null 2>&1 || status=$?
cat "$scratch/real.txt" 2>/dev/null | grep -v '^PASS\|^QDEBUG' || true
[ "$status" -eq 0 ] || fail "the real-window test failed (status $status)"
WINEPREFIX="$root/$build/wine" "$server" -k 2>/dev/null || true

# The packaged programs, unpacked from the zip, in a scratch prefix.
export WINEPREFIX="$scratch/prefix"
"$wine" wineboot --init </dev/null >/dev/null 2>&1
cmake -E make_directory "$scratch/zip"
(cd "$scratch/zip" && cmake -E tar xf "$root/$zip")
app=$(dirname "$(ls "$scratch"/zip/*/cotejotabs.exe)")
for f in cotejotabs-cli.exe cotejotabs-cli-pdf.exe cotejotabs-launcher.exe ayuda.txt modulo_v1.clw modulo_v2.clw \
         Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll platforms/qwindows.dll \
         styles/qwindowsvistastyle.dll libstdc++-6.dll \
         libgcc_s_seh-1.dll libwinpthread-1.dll README.md LICENSE licenses/Qt/LGPL-3.0-only.txt; do
  [ -e "$app/$f" ] || fail "the zip lacks $f"
done
status=0
"$wine" "$app/cotejotabs-cli.exe" --table FACTURAS --pdf "$(windows_path "$scratch/f.pdf")" \
  "$(windows_path "$app/modulo_v1.clw")" "$(windows_path "$app/modulo_v2.clw")" >/dev/null 2>&1 ||
  status=$?
[ "$status" -eq 1 ] && head -c 5 "$scratch/f.pdf" | grep -q '%PDF-' ||
  fail "the zip's cotejotabs-cli --pdf (status $status)"

# Waits for a top-level window of that title, other than the ones named after it; prints its id.
window_of() { # title [ids to pass over]
  local title=$1 id
  shift
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null || true); do
      [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Clicks the centre of a rectangle given in the window's dialog units.
click_dlu() { # window, its width and height in dialog units, x y w h
  local id=$1 geometry width height
  geometry=$(xdotool getwindowgeometry --shell "$id")
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  xdotool mousemove --window "$id" $((($4 + $6 / 2) * width / $2)) $((($5 + $7 / 2) * height / $3)) click 1
}
# Chooses a module through Explorer's file dialog.
choose_module() { # main window, button 1 or 2, path
  local y=$((18 + ($2 - 1) * 27))
  click_dlu "$1" 181 174 37 "$y" 102 16
  local dialog
  dialog=$(window_of "Select A File") || fail "no file dialog"
  sleep 1
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 20 "$3"
  xdotool key Return
  for _ in $(seq 50); do xdotool search --onlyvisible --name "^Select A File\$" >/dev/null 2>&1 || break; sleep 0.1; done
  sleep 0.5
}
main_title="Utilidad para comparar declaracion de tablas"
start_and_analyse() { # folder; leaves the program's pid in $started
  # A copy already running has a main window of the same title.
  local main others
  others=$(xdotool search --name "^$main_title\$" 2>/dev/null | tr '\n' ' ' || true)
  (cd "$1" && exec "$wine" "$app/cotejotabs.exe" </dev/null >/dev/null 2>&1) &
  started=$!
  main=$(window_of "$main_title" $others) || fail "the main window did not open"
  sleep 1
  choose_module "$main" 1 "$(windows_path "$1/modulo_v1.clw")"
  # Whose is the keyboard focus once the dialog has closed?
  focus_after_dialog=$(xdotool getwindowfocus 2>/dev/null || echo none)
  main_after_dialog=$main
  choose_module "$main" 2 "$(windows_path "$1/modulo_v2.clw")"
  click_dlu "$main" 181 174 38 72 103 16
}

# 2. Two copies in one folder.
echo "windows GUI: two copies of the program in one folder"
two="$scratch/two"
mkdir -p "$two"
cp "$app/modulo_v1.clw" "$app/modulo_v2.clw" "$two/"
start_and_analyse "$two"
first=$started
analysis=$(window_of "Tablas definidas en ambos archivos") || fail "the first copy's analysis did not open"
if [ "$focus_after_dialog" = "$main_after_dialog" ]; then
  echo "windows GUI: the main window has the keyboard focus back after the file dialog"
else
  echo "windows GUI: after the file dialog the keyboard focus is on window $focus_after_dialog, not on the main window $main_after_dialog"
fi
start_and_analyse "$two"
second=$started
denied=$(window_of "Access Denied") || fail "the second copy showed no Access Denied notice"
xdotool windowactivate --sync "$denied" key Return 2>/dev/null || xdotool key Return
fatal=$(window_of "File Access Error") || fail "the second copy showed no File Access Error"
xdotool windowactivate --sync "$fatal" key Return 2>/dev/null || xdotool key Return
# The fatal error's last box, the program's halt, ends it.
halt=$(window_of "Halt") || fail "the second copy showed no Halt box"
xdotool windowactivate --sync "$halt" key Return 2>/dev/null || xdotool key Return
status=0
timeout 30 tail --pid="$second" -f /dev/null || fail "the second copy did not end"
wait "$second" || status=$?
[ "$status" -eq 1 ] || fail "the second copy ended with status $status, not 1"
kill -0 "$first" 2>/dev/null || fail "the first copy ended too"
# The first copy closes its analysis and its main window with Enter ("Salir" is the default).
xdotool windowactivate --sync "$analysis" key Return
sleep 1
xdotool windowactivate --sync "$(window_of "$main_title")" key Return
status=0
timeout 30 tail --pid="$first" -f /dev/null || fail "the first copy did not end"
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "the first copy ended with status $status"
[ -f "$two/cotejotabs.INI" ] && [ -f "$two/RESUMEN.dat" ] || fail "no cotejotabs.INI or RESUMEN.dat in the folder"

# 3. The installer.
echo "windows GUI: install, start and uninstall"
unix_of() { "$wine" winepath -u "$("$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
"$wine" "$root/$installer" /S </dev/null >/dev/null 2>&1 || fail "the silent install failed"
local_app_data=$(unix_of LOCALAPPDATA)
app_data=$(unix_of APPDATA)
installed="$local_app_data/Programs/cotejotabs"
folder="$local_app_data/cotejotabs"
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/cotejotabs.lnk"
for f in cotejotabs.exe cotejotabs-launcher.exe Uninstall.exe platforms/qwindows.dll ayuda.txt; do
  [ -e "$installed/$f" ] || fail "the installer did not install $f"
done
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
# The shortcut's working folder is the user's own folder.
grep -qa "cotejotabs-launcher.exe" "$shortcut" || fail "the shortcut does not start the launcher"
[ -d "$folder" ] || fail "the installer did not make $folder"
(cd "$folder" && exec "$wine" "$installed/cotejotabs-launcher.exe" </dev/null >/dev/null 2>&1) &
launcher=$!
main=$(window_of "$main_title") || fail "the installed program did not open"
sleep 1
[ -f "$folder/ayuda.txt" ] || fail "the launcher did not copy ayuda.txt to $folder"
# A click on "Salir": the keyboard focus of a fresh start is on "Seleccion Archivo 1".
click_dlu "$main" 181 174 38 99 103 16
status=0
timeout 30 tail --pid="$launcher" -f /dev/null || fail "the installed program did not end"
wait "$launcher" || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"
[ -f "$folder/cotejotabs.INI" ] || fail "the installed program did not work in $folder"
printf 'kept\r\n' >"$folder/RESUMEN.dat" # stands for the user's last summary

"$wine" "$installed/Uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the silent uninstall failed"
# The uninstaller runs on from a copy of itself: wait for the folder to go.
for _ in $(seq 300); do [ -e "$installed" ] || break; sleep 0.1; done
[ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . | head -n 5 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
[ -f "$folder/cotejotabs.INI" ] && [ "$(cat "$folder/RESUMEN.dat")" = $'kept\r' ] ||
  fail "the uninstaller removed the user's cotejotabs.INI or RESUMEN.dat"
if "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\cotejotabs' >/dev/null 2>&1; then
  fail "the uninstaller left its registry entry"
fi
echo "windows GUI: five windows, two copies, and the installer's install, start and uninstall all as expected"
