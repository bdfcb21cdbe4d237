#!/bin/sh
# Gives a Wine prefix used for the tests the environment the headless GUI tests need. Wine drops
# every QT_* variable of the Linux environment, so they go in the prefix's own (HKCU\Environment):
# the offscreen platform, and the Liberation fonts, since Qt's offscreen platform on Windows
# knows only the fonts of QT_QPA_FONTDIR. Programs that need a screen ask for theirs
# (-platform windows). Usage: wine-test-env.sh PREFIX [WINE]
set -eu
# Wine's services started here would otherwise keep the caller's output pipes open.
exec </dev/null >/dev/null 2>&1
prefix=$1
wine=${2:-wine}
fonts='Z:\usr\share\fonts\truetype\liberation'
WINEDEBUG=-all WINEPREFIX="$prefix" "$wine" reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f
WINEDEBUG=-all WINEPREFIX="$prefix" "$wine" reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "$fonts" /f
