#!/usr/bin/env bash
# The comparer with git and pipes, through the real executable: standard input, process
# substitution, the diff-driver mode on a modified, an added and a deleted module, difftool,
# and the README's CI recipe, taken from the README itself so that the two cannot part.
# Usage: git_test.sh CLI README DATA
set -uo pipefail
cli=$(realpath "$1")
readme=$(realpath "$2")
data=$(realpath "$3")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS PATTERN COMMAND...: the command's status, and PATTERN (grep -E) in its stdout.
expect() {
  local want=$1 pattern=$2
  shift 2
  local out status=0
  out=$("$@" 2>&1) || status=$?
  [ "$status" -eq "$want" ] || fail "$* exited $status, not $want: $out"
  printf '%s\n' "$out" | grep -Eq -- "$pattern" || fail "$*: no '$pattern' in: $out"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
same=$data/gate_same/a.clw
added=$data/gate_added/b.clw # one table more: PROVEEDORES

# Standard input, a pipe, and an input that cannot seek, in either place.
expect 0 '^STOCK' bash -c 'cat "$1" | "$0" - "$1"' "$cli" "$same"
expect 1 'Solo en el archivo 2: PROVEEDORES' bash -c 'cat "$2" | "$0" "$1" -' "$cli" "$same" "$added"
expect 1 '#only_in_module2	PROVEEDORES' bash -c '"$0" --format tsv <(cat "$1") <(cat "$2")' "$cli" "$same" "$added"
expect 2 'standard input can be only one' "$cli" - -
# A full disk under standard output is trouble, worded as the system words it.
if [ -w /dev/full ]; then
  expect 2 '^cotejotabs-cli: cannot write standard output: No space left on device$' \
    bash -c '"$0" "$1" "$2" >/dev/full' "$cli" "$same" "$added"
fi

# A repository of its own, with no configuration from this machine.
export HOME=$work/home GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t GIT_COMMITTER_NAME=t \
  GIT_COMMITTER_EMAIL=t@t
mkdir -p "$HOME"
export PATH="$(cd "$(dirname "$cli")" && pwd):$PATH"
git init -q --bare -b main "$work/origin.git"
git clone -q "$work/origin.git" "$work/repo" 2>/dev/null
cd "$work/repo" || exit 1
set -e # the repository's set-up must not fail quietly

# Stored with LF line ends, as a repository with core.autocrlf keeps them.
git config core.autocrlf input
git config core.safecrlf false
cp "$same" app.clw
git add app.clw
git commit -q -m base 2>/dev/null
git push -q origin main 2>/dev/null
git checkout -q -b change
cp "$added" app.clw
git commit -q -am "a table more" 2>/dev/null

set +e

# The CI recipe as the README gives it: the lines between its two markers.
recipe=$(sed -n '/<!-- ci-recipe -->/,/<!-- \/ci-recipe -->/p' "$readme" | grep '^    ' | sed 's/^    //')
[ -n "$recipe" ] || fail "no CI recipe in $readme"
# --help and the man page (one source) give the same lines.
while IFS= read -r line; do
  "$cli" --help | grep -qxF "    $line" || fail "--help lacks the README's CI line: $line"
done <<<"$recipe"
expect 1 'Solo en el archivo 2: PROVEEDORES' bash -ec "$recipe"
git show "$(git merge-base origin/main HEAD)":app.clw | "$cli" - app.clw >/dev/null 2>&1
[ $? -eq 2 ] || fail "git show of an LF blob without --lf must be trouble"
git checkout -q main
expect 0 'Tablas comparadas: 2' bash -ec "$recipe"
git checkout -q change

# The diff driver, as the README sets it up.
printf '*.clw diff=cotejotabs\n' >.gitattributes
git config diff.cotejotabs.command 'cotejotabs-cli --git-diff --lf'
expect 0 'Archivo: app.clw' git diff main change -- app.clw
expect 0 'Solo en el archivo 2: PROVEEDORES' git diff main change -- app.clw
cp "$same" nuevo.clw
git add nuevo.clw .gitattributes
git commit -q -m "a new module" 2>/dev/null
expect 0 'Solo en el archivo 2: CLIENTES, STOCK' git diff HEAD~1 HEAD -- nuevo.clw
git rm -q nuevo.clw
git commit -q -m "module gone" 2>/dev/null
expect 0 'Solo en el archivo 1: CLIENTES, STOCK' git diff HEAD~1 HEAD -- nuevo.clw
# Trouble stops git, which names the external diff.
printf 'no region here\r\n' >app.clw
out=$(git diff -- app.clw 2>&1)
[ $? -ne 0 ] || fail "git diff on a module without a region must fail"
printf '%s\n' "$out" | grep -q 'has no line containing' || fail "no message from the driver: $out"
git checkout -q -- app.clw

# difftool, as the README gives it.
expect 0 'Solo en el archivo 2: PROVEEDORES' git difftool --no-prompt --extcmd='cotejotabs-cli --lf' main -- app.clw

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "git and pipes: all passed"
