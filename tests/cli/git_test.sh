#!/usr/bin/env bash
# The comparer with git and pipes, through the real executable: standard input, process
# substitution, the diff-driver mode on a modified, an added and a deleted module and on a
# repository of mixed files, difftool,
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

# The diff driver, as the README sets it up: its lines between the two markers.
driver=$(sed -n '/<!-- git-driver -->/,/<!-- \/git-driver -->/p' "$readme" | grep '^    ' | sed 's/^    //')
attributes=$(printf '%s\n' "$driver" | grep -v '^git ')
configure=$(printf '%s\n' "$driver" | grep '^git ')
[ -n "$attributes" ] && [ -n "$configure" ] || fail "no git driver set-up in $readme"
printf '%s\n' "$attributes" >.gitattributes
bash -ec "$configure" || fail "the README's driver set-up failed: $configure"
expect 0 'Archivo: app.clw' git diff main change -- app.clw
expect 0 'Solo en el archivo 2: PROVEEDORES' git diff main change -- app.clw
cp "$same" nuevo.clw
git add nuevo.clw .gitattributes
git commit -q -m "a new module" 2>/dev/null
expect 0 'Solo en el archivo 2: CLIENTES, STOCK' git diff HEAD~1 HEAD -- nuevo.clw
git rm -q nuevo.clw
git commit -q -m "module gone" 2>/dev/null
expect 0 'Solo en el archivo 1: CLIENTES, STOCK' git diff HEAD~1 HEAD -- nuevo.clw

# A repository of mixed files, as an application keeps them: procedure modules (one stored with
# CR LF, one without a last line end), a binary file, files named like options, a procedure
# module deleted and one added, next to the global module. git diff shows every one of them.
procedure=$data/git_procedure_module
set -e
git checkout -q -b mixed
cp "$procedure/a.clw" app001.clw
cp "$procedure/a.clw" app002.clw
cp "$procedure/a.clw" app003.clw
printf 'app002.clw -text\n' >>.gitattributes
sed 's/\r$//' "$procedure/a.clw" | head -c -1 >./-q.clw
cp "$procedure/a.clw" ./--table=X.clw
printf 'DATOS\0\1\2\r\n' >datos.clw
git add -A
git commit -q -m "procedure modules" 2>/dev/null
cp "$procedure/b.clw" app001.clw
cp "$procedure/b.clw" app002.clw
git rm -q app003.clw
printf "                     MEMBER('app.clw')\r\n\r\n  CODE\r\n" >app004.clw
sed 's/\r$//' "$procedure/b.clw" | head -c -1 >./-q.clw
sed 's/Cerrar/Salir/' "$procedure/a.clw" >./--table=X.clw
printf 'DATOS\0\1\3\r\n' >datos.clw
sed 's/Minimo  /Maximo  /' "$added" >app.clw
git add -A
git commit -q -m "every kind of change" 2>/dev/null
set +e
out=$(git diff HEAD~1 HEAD 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "git diff over the mixed repository exited $status: $out"
printf '%s\n' "$out" | grep -qxF 'Archivo: app.clw' || fail "git diff does not compare app.clw: $out"
for file in app001.clw app002.clw app003.clw app004.clw -q.clw --table=X.clw datos.clw; do
  printf '%s\n' "$out" | grep -qxF -- "diff --git a/$file b/$file" || fail "git diff does not show $file: $out"
done
# What the driver shows of the files without the region is what git itself shows.
plain=(app001.clw app002.clw app003.clw app004.clw -q.clw --table=X.clw datos.clw)
diff <(git diff HEAD~1 HEAD -- "${plain[@]}") <(git diff --no-ext-diff HEAD~1 HEAD -- "${plain[@]}") ||
  fail "the driver's line diff is not git's"
git diff --no-ext-diff HEAD~1 HEAD -- app002.clw | grep -q $'^+.*\r$' || fail "app002.clw lost its CR LF"
git diff --no-ext-diff HEAD~1 HEAD -- -q.clw | grep -qF '\ No newline at end of file' ||
  fail "-q.clw lost its last line end"
git diff --no-ext-diff HEAD~1 HEAD -- datos.clw | grep -qF 'Binary files a/datos.clw and b/datos.clw differ' ||
  fail "datos.clw is not binary to git"
# A rename with a change: git passes nine words, its own lines about the rename among them.
git mv -- --table=X.clw tabla.clw
sed -i 's/Salir/Terminar/' tabla.clw
git commit -q -am "renamed" 2>/dev/null
diff <(git diff HEAD~1 HEAD) <(git diff --no-ext-diff HEAD~1 HEAD) || fail "the driver's rename is not git's"
git diff HEAD~1 HEAD | grep -qxF 'rename to tabla.clw' || fail "no rename seen"
# Changes in the work tree, which git names by no hash: in LF, in CR LF against the LF git
# stores (core.autocrlf; blank lines it could add in more than one place, too), and a mode
# change alone.
sed -e 's/\r$//' -e 's/CLOSE(Window)/CLOSE(Window) ! cerrada/' "$procedure/b.clw" >app001.clw
cp "$procedure/b.clw" app004.clw
chmod +x tabla.clw
diff <(git diff) <(git diff --no-ext-diff) || fail "the driver's diff of the work tree is not git's"
git diff --no-ext-diff -- app004.clw | grep -qxF '+  RETURN Cantidad' || fail "app004.clw unchanged to git"
git diff --no-ext-diff -- tabla.clw | grep -qxF 'new mode 100755' || fail "tabla.clw's mode unchanged"
git checkout -q -- .
chmod -x tabla.clw
# Random edits of lines that repeat (blank lines, ENDs), where a diff has many equally short
# forms: the driver's hunks are git's own (git diff --no-index, less its four header lines).
pool=('' '' '  END' '    END' '  CODE' '  OPEN(Window)' '  RETURN' 'Proc PROCEDURE' '  x = 1'
  '    IF a' '      b()' '!comment' $'\tTAB' '  ACCEPT' 'Window WINDOW')
RANDOM=7
for pair in $(seq 1 60); do
  lines=()
  for _ in $(seq 1 $((RANDOM % 60))); do lines+=("${pool[RANDOM % ${#pool[@]}]}"); done
  printf '%s\n' "${lines[@]}" >"$work/a.clw"
  for _ in $(seq 1 $((1 + RANDOM % 8))); do
    at=$((RANDOM % (${#lines[@]} + 1)))
    case $((RANDOM % 3)) in
    0) lines=("${lines[@]:0:at}" "${pool[RANDOM % ${#pool[@]}]}" "${lines[@]:at}") ;;
    1) lines=("${lines[@]:0:at}" "${lines[@]:at+1}") ;;
    2) lines=("${lines[@]:0:at}" "${pool[RANDOM % ${#pool[@]}]}" "${lines[@]:at+1}") ;;
    esac
  done
  printf '%s\n' "${lines[@]}" >"$work/b.clw"
  cmp -s "$work/a.clw" "$work/b.clw" && continue
  want=$(git diff --no-index -- "$work/a.clw" "$work/b.clw" | tail -n +5)
  got=$("$cli" --git-diff x "$work/a.clw" 1 100644 "$work/b.clw" 2 100644 | tail -n +5)
  [ "$got" = "$want" ] || { fail "pair $pair: the driver's hunks are not git's"; break; }
done

# Outside git's driver mode a module without the region is trouble, as in the CI step.
git show HEAD:app001.clw | "$cli" --lf - app001.clw >/dev/null 2>&1
[ $? -eq 2 ] || fail "a procedure module outside the driver mode must be trouble"
# Trouble still stops git: a global module in LF, read without --lf. The message names git's
# path, not its temporary file.
out=$(git -c diff.cotejotabs.command='cotejotabs-cli --git-diff' diff HEAD~2 HEAD~1 -- app.clw 2>&1)
[ $? -ne 0 ] || fail "git diff on an LF module read without --lf must fail"
printf '%s\n' "$out" | grep -qF "module 'a/app.clw'" || fail "the message does not name a/app.clw: $out"
printf '%s\n' "$out" | grep -q 'git-blob' && fail "the message names git's temporary file: $out"
git checkout -q change

# difftool, as the README gives it.
difftool=$(sed -n '/<!-- git-difftool -->/,/<!-- \/git-difftool -->/p' "$readme" | grep '^    ' | sed 's/^    //')
[ -n "$difftool" ] || fail "no difftool line in $readme"
expect 0 'Solo en el archivo 2: PROVEEDORES' bash -ec "$difftool"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "git and pipes: all passed"
