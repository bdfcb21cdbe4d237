#!/usr/bin/env bash
# --revisions in a repository the test makes: a module changed, one renamed, one added and one
# deleted between two commits; a path filter; a bare range; the work tree as the second side;
# blobs stored with LF line ends; revisions that are no revisions; nothing written anywhere.
# Usage: git_revisions_test.sh CLI DATA
set -uo pipefail
cli=$(realpath "$1")
data=$(realpath "$2")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# same STATUS EXPECTED COMMAND...: the command's status, and its stdout exactly.
same() {
  local want=$1 expected=$2
  shift 2
  local out status=0
  out=$("$@" 2>"$work/stderr") || status=$?
  [ "$status" -eq "$want" ] || fail "$* exited $status, not $want: $(cat "$work/stderr")"
  [ "$out" == "$expected" ] || fail "$*: got
$out
expected
$expected"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t GIT_COMMITTER_NAME=t \
  GIT_COMMITTER_EMAIL=t@t
mkdir -p "$HOME" "$work/tmp"
export TMPDIR=$work/tmp
git init -q -b main "$work/repo"
cd "$work/repo" || exit 1
set -e
# Stored with LF line ends, as a repository with core.autocrlf keeps them.
git config core.autocrlf input
git config core.safecrlf false
release=$data/solution/release
next=$data/solution/next
cp "$release"/*.clw .
git add . && git commit -q -m release 2>/dev/null
git mv ventas.clw ventas_dll.clw
git rm -q app.clw
cp "$next/informes.clw" "$next/datos.clw" .
git add . && git commit -q -m next 2>/dev/null
set +e

summary_changes='module                        status       changed   added dropped
app.clw                       removed
app001.clw                    no region
datos.clw                     changed            1       0       0
informes.clw                  added
ventas.clw -> ventas_dll.clw  same               0       0       0

== datos.clw ==

Pedidos
  field added  PEDIDOS.DESCUENTO DECIMAL(5,2)

Tables compared: 3   changed: 1   dropped: 0   added: 0'
same 1 "$summary_changes" "$cli" --revisions --changes HEAD~1 HEAD
same 1 "$summary_changes" "$cli" --revisions --changes HEAD~1..HEAD
same 1 "$summary_changes" "$cli" --revisions --changes main~1...main
same 0 'module          status       changed   added dropped
app001.clw      no region
datos.clw       same               0       0       0
informes.clw    same               0       0       0
ventas_dll.clw  same               0       0       0' "$cli" --revisions HEAD HEAD

# A module above the size bound is trouble, read by no one; the others are still compared.
same 2 'module                        status       changed   added dropped
app.clw                       removed
app001.clw                    no region
datos.clw                     trouble
informes.clw                  added
ventas.clw -> ventas_dll.clw  same               0       0       0' \
  env COTEJO_MAX_MODULE=1500 "$cli" --revisions --changes HEAD~1 HEAD
grep -q "'datos.clw' of HEAD is larger than 1500 bytes" "$work/stderr" ||
  fail "no message for the module above the bound: $(cat "$work/stderr")"

# A path filter, and the table list's report under it.
out=$("$cli" --revisions HEAD~1 HEAD -- datos.clw)
[ $? -eq 1 ] || fail "the filtered list did not exit 1"
[ "$(printf '%s\n' "$out" | head -2)" == 'module     status       changed   added dropped
datos.clw  changed            1       0       0' ] || fail "path filter: $out"
printf '%s\n' "$out" | grep -q '^PEDIDOS  *4  *0  *2  *5  *0  *2  *\*  *\*$' ||
  fail "no PEDIDOS row in the filtered list: $out"

# The work tree: a module changed there, one deleted, one new that git would add, one ignored.
sed -i 's/^Numero                      LONG/Numero                      ULONG/' datos.clw
rm informes.clw
cp "$release/ventas.clw" nuevo.clw
cp "$release/ventas.clw" ignorado.clw
echo ignorado.clw > .gitignore
same 1 'module          status       changed   added dropped
app001.clw      no region
datos.clw       changed            1       0       0
informes.clw    removed
nuevo.clw       added
ventas_dll.clw  same               0       0       0

== datos.clw ==

Pedidos
  field retyped  PEDIDOS.NUMERO LONG -> ULONG

Tables compared: 3   changed: 1   dropped: 0   added: 0' "$cli" --revisions --changes HEAD

# Words that are no revisions are trouble, and never reach git as options.
same 2 '' "$cli" --revisions nosuch
grep -q "'nosuch' names no revision" "$work/stderr" || fail "no message for nosuch: $(cat "$work/stderr")"
same 2 '' "$cli" --revisions "HEAD..--output=written"
[ ! -e written ] && [ ! -e ../written ] || fail "a revision reached git as an option"

# Nothing extracted: no file in the temporary folder, the work tree as it was.
[ -z "$(ls -A "$work/tmp")" ] || fail "files left in TMPDIR: $(ls -A "$work/tmp")"
[ "$(git status --porcelain | sort | tr '\n' ' ')" == ' D informes.clw  M datos.clw ?? .gitignore ?? nuevo.clw ' ] ||
  fail "the work tree changed: $(git status --porcelain)"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
