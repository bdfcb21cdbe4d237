#!/usr/bin/env bash
# Builds the .deb from build/ with CPack, checks it with lintian (an error fails), unpacks it into
# a scratch root with dpkg -x, and checks its dependencies, its layout, the comparer run from there on the packaged sample modules, and
# the desktop launcher's per-user folder.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/CPackConfig.cmake ] || scripts/build.sh
scripts/install-deps.sh lintian dpkg-dev >/dev/null

out=build/package
rm -rf "$out"
mkdir -p "$out"
(cd build && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=$(ls "$out"/cotejotabs_*.deb)
root="$out/root"
dpkg -x "$deb" "$root"

fail() { echo "package: $*" >&2; exit 1; }

# Warnings are shown; errors fail the test.
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"

depends=$(dpkg-deb -f "$deb" Depends)
names=" $(sed -E 's/ *\([^)]*\)//g; s/,/ /g' <<<"$depends") "
for p in libqt6widgets6 libqt6printsupport6 libqt6gui6 libqt6core6 fonts-liberation; do
  [[ "$names" == *" $p "* ]] || fail "Depends lacks $p: $depends"
done

for f in bin/cotejotabs bin/cotejotabs-cli bin/cotejotabs-launcher libexec/cotejotabs/cotejotabs-cli-pdf \
         share/cotejotabs/ayuda.txt share/cotejotabs/modulo_v1.clw share/cotejotabs/modulo_v2.clw \
         share/applications/cotejotabs.desktop share/icons/hicolor/scalable/apps/cotejotabs.svg \
         share/man/man1/cotejotabs-cli.1.gz share/man/man1/cotejotabs.1.gz \
         share/man/man1/cotejotabs-launcher.1.gz share/cotejotabs/schema/comparison.schema.json \
         share/doc/cotejotabs/copyright share/doc/cotejotabs/changelog.gz; do
  [ -e "$root/usr/$f" ] || fail "missing /usr/$f"
done
cmp -s examples/ayuda.txt "$root/usr/share/cotejotabs/ayuda.txt" || fail "ayuda.txt differs from examples/"
grep -qx 'Exec=cotejotabs-launcher' "$root/usr/share/applications/cotejotabs.desktop" || fail "desktop entry's Exec"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/cotejotabs.desktop"
fi
cmp -s LICENSE "$root/usr/share/doc/cotejotabs/copyright" || fail "copyright is not the LICENSE"
if command -v groff >/dev/null; then
  for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "man page $(basename "$page"): $warnings"
  done
fi
if ldd "$root/usr/bin/cotejotabs" "$root/usr/bin/cotejotabs-cli" "$root/usr/libexec/cotejotabs/cotejotabs-cli-pdf" |
  grep -q "not found"; then
  fail "a library the programs need is missing"
fi
# The comparer starts without Qt; only its --pdf half loads it.
if objdump -p "$root/usr/bin/cotejotabs-cli" | grep NEEDED | grep -q -i qt; then
  fail "cotejotabs-cli links Qt"
fi

# The comparer from the scratch root, on the packaged samples: the golden output of that case.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cli="$root/usr/bin/cotejotabs-cli"
samples="$root/usr/share/cotejotabs"
status=0
(cd "$scratch" && "$OLDPWD/$cli" --format tsv "$OLDPWD/$samples/modulo_v1.clw" "$OLDPWD/$samples/modulo_v2.clw") \
  >"$scratch/out.tsv" || status=$?
[ "$status" -eq "$(cat tests/data/sample_modules/expected.exit)" ] || fail "comparer exit status $status"
cmp "$scratch/out.tsv" tests/data/sample_modules/expected.out || fail "comparer output differs from tests/data/sample_modules"
rm "$scratch/out.tsv"
"$cli" --version >/dev/null || fail "--version"
"$cli" --help | grep -q '^Usage:' || fail "--help"
if "$cli" --help | grep -q -- '--pdf'; then
  status=0
  "$cli" --table FACTURAS --pdf "$scratch/facturas.pdf" "$samples/modulo_v1.clw" "$samples/modulo_v2.clw" \
    >/dev/null || status=$?
  [ "$status" -eq 1 ] && head -c 5 "$scratch/facturas.pdf" | grep -q '%PDF-' || fail "--pdf report"
  rm "$scratch/facturas.pdf"
fi

# The launcher makes the user's folder, copies the help text once and starts the program there.
data="$scratch/data"
HOME="$scratch/home" XDG_DATA_HOME="$data" QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/cotejotabs-launcher" >/dev/null 2>&1 &
program=$! # the launcher execs the program
sleep 2
kill -0 "$program" 2>/dev/null || fail "the program did not stay up under the launcher"
cwd=$(readlink "/proc/$program/cwd")
kill "$program"
wait "$program" 2>/dev/null || true
[ "$cwd" = "$data/cotejotabs" ] || fail "the program runs in $cwd, not in $data/cotejotabs"
cmp -s "$samples/ayuda.txt" "$data/cotejotabs/ayuda.txt" || fail "launcher did not copy ayuda.txt"
echo "edited" >"$data/cotejotabs/ayuda.txt"
HOME="$scratch/home" XDG_DATA_HOME="$data" QT_QPA_PLATFORM=offscreen \
  timeout 2 "$root/usr/bin/cotejotabs-launcher" >/dev/null 2>&1 || true
[ "$(cat "$data/cotejotabs/ayuda.txt")" = "edited" ] || fail "launcher replaced the user's ayuda.txt"

echo "package: $(basename "$deb") unpacks, its comparer and launcher work from a scratch root"
