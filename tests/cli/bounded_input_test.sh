#!/usr/bin/env bash
# Modules larger than the bound (COTEJO_MAX_MODULE, 1 GiB by default), endless inputs, and the
# unnamed temporary copy of an input that cannot seek, through the real executable.
# Usage: bounded_input_test.sh CLI DATA
set -uo pipefail
cli=$(realpath "$1")
data=$(realpath "$2")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
export TMPDIR=$work/tmp
one=$data/summary_rows/a.clw
two=$data/summary_rows/b.clw
size=$(wc -c <"$two")

# expect STATUS STDERR COMMAND...: the status, and stderr exactly (nothing when empty).
expect() {
  local want=$1 message=$2
  shift 2
  local status=0
  "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq "$want" ] || fail "$* exited $status, not $want: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "$message" ] || fail "$*: stderr: $(cat "$work/err")"
}

# Endless inputs end at the default bound, whichever way they come.
big="is larger than 1 GiB"
expect 2 "cotejotabs-cli: module '/dev/zero' $big" "$cli" /dev/zero "$one"
expect 2 "cotejotabs-cli: module '/dev/zero' $big" "$cli" --changes "$one" /dev/zero
expect 2 "cotejotabs-cli: module '-' $big" bash -c '"$0" "$1" - </dev/zero' "$cli" "$one"
expect 2 "cotejotabs-cli: module '/dev/stdin' $big" bash -c '"$0" "$1" /dev/stdin </dev/zero' "$cli" "$one"
# git's driver reads its sides through the same bound, and names git's path.
expect 2 "cotejotabs-cli: module 'a/app.clw' $big" "$cli" --git-diff app.clw /dev/zero 0000 100644 "$one" 1111 100644

# At the bound a module is read; one byte past it, not: by its size as a file, as its bytes
# arrive through a pipe. The bound is worded in the unit it is a whole number of.
long=$work/long.clw # module 2 and 3,000 bytes of comment lines after its region
{ cat "$two"; for i in $(seq 100); do printf '! %025d\r\n' "$i"; done; } >"$long"
size=$(wc -c <"$long")
while read -r bound status words; do
  message=""
  [ "$status" -eq 2 ] && message="cotejotabs-cli: module '$long' is larger than $words"
  expect "$status" "$message" env COTEJO_MAX_MODULE="$bound" "$cli" "$one" "$long"
  [ "$status" -eq 2 ] && message="cotejotabs-cli: module '-' is larger than $words"
  expect "$status" "$message" bash -c 'COTEJO_MAX_MODULE=$2 "$0" "$1" - <"$3"' "$cli" "$one" "$bound" "$long"
done <<EOT
$size 1
$((size - 1)) 2 $((size - 1)) bytes
1K 2 1 KiB
3072 2 3 KiB
4K 1
1M 1
1G 1
EOT

for bad in 1x 0 -5 K 1KB 99999999999999999999; do
  expect 2 "cotejotabs-cli: cannot read module '$one': COTEJO_MAX_MODULE is not a size (bytes, or a number and K, M or G)" \
    env COTEJO_MAX_MODULE="$bad" "$cli" "$one" "$two"
done

# A pipe's copy gives what the file gives, read by one thread or by several, and leaves
# nothing behind in the temporary folder, also when it is refused.
"$cli" "$one" "$two" >"$work/file.out"
for threads in 1 4; do
  for way in list --changes; do
    args=("$one" "$two")
    [ "$way" = --changes ] && args=(--changes "$one" "$two")
    COTEJO_THREADS=$threads "$cli" "${args[@]}" >"$work/file.out"
    COTEJO_THREADS=$threads "$cli" "${args[@]:0:${#args[@]}-1}" - <"$two" >"$work/pipe.out"
    cmp -s "$work/file.out" "$work/pipe.out" || fail "$way by $threads thread(s): the pipe's result differs"
  done
done
[ -z "$(ls -A "$TMPDIR")" ] || fail "the temporary folder keeps: $(ls -A "$TMPDIR")"

# No temporary folder: the copy cannot be made, and the run says so.
expect 2 "cotejotabs-cli: cannot read module '-': cannot make a temporary copy: No such file or directory" \
  bash -c 'TMPDIR=$2/none "$0" "$1" - <"$1"' "$cli" "$one" "$work"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "bounded inputs: all passed"
