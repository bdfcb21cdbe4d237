#!/usr/bin/env bash
# The comparer under a ceiling of address space (ulimit -v), in each way it runs: from a
# ceiling too low for the modules to one that fits them, every run either succeeds or ends
# with status 2, "Not Enough Memory" and nothing written. Never an abort, never a half file.
# Usage: memory_limit_test.sh CLI
set -uo pipefail
cli=$(realpath "$1")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# One table of ROWS fields; with a comment on each field when the third argument says so.
table() {
  awk -v rows="$1" -v note="$2" 'BEGIN {
    printf "!region File Declaration\r\nFacturas             FILE,DRIVER(\047TOPSPEED\047),PRE(FAC)\r\n"
    printf "Record                   RECORD,PRE()\r\n"
    for (i = 0; i < rows; i++) printf "Campo%07d                LONG%s\r\n", i, note
    printf "                         END\r\n                     END\r\n!endregion\r\n" }'
}
# COUNT tables of one field each.
tables() {
  awk -v count="$1" 'BEGIN {
    printf "!region File Declaration\r\n"
    for (i = 0; i < count; i++)
      printf "T%07d             FILE,DRIVER(\047TOPSPEED\047),PRE(T%d)\r\nRecord                   RECORD,PRE()\r\nA                        LONG\r\n                         END\r\n                     END\r\n", i, i
    printf "!endregion\r\n" }'
}
table 50000 "" >one.clw
table 50000 " !x" >two.clw
tables 60000 >many.clw

# scan NAME FROM TO STEP ARGS...: the run under each ceiling FROM, FROM+STEP ... TO (MiB).
scan() {
  local name=$1 from=$2 to=$3 step=$4
  shift 4
  local limit status out err short=0 whole=0
  for ((limit = from; limit <= to; limit += step)); do
    rm -rf out && mkdir out
    status=0
    (ulimit -v $((limit * 1024)) && exec "$cli" "$@" >out.txt 2>err.txt) || status=$?
    out=$(cat out.txt)
    err=$(cat err.txt)
    case $status in
    0 | 1)
      whole=$((whole + 1))
      [ -z "$err" ] || fail "$name at $limit MiB: status $status with: $err"
      if [ -e out/r.pdf ]; then
        head -c 5 out/r.pdf | grep -q '^%PDF-' && tail -c 8 out/r.pdf | grep -q '%%EOF' ||
          fail "$name at $limit MiB: the report is not a whole PDF"
      fi
      ;;
    2)
      short=$((short + 1))
      [ "$err" = "cotejotabs-cli: Not Enough Memory" ] || fail "$name at $limit MiB: $err"
      [ -z "$out" ] || fail "$name at $limit MiB: status 2 after printing: $out"
      [ -z "$(ls -A out)" ] || fail "$name at $limit MiB: left $(ls -A out)"
      ;;
    *) fail "$name at $limit MiB: status $status: $err" ;;
    esac
  done
  # Both sides of the ceiling were reached, or the scan proved nothing.
  [ "$short" -gt 0 ] || fail "$name: no ceiling from $from MiB was too low"
  [ "$whole" -gt 0 ] || fail "$name: no ceiling up to $to MiB was enough"
}

scan comparison 16 128 8 many.clw one.clw
scan changes 16 160 8 --changes one.clw two.clw
scan align 16 160 8 --table facturas --align one.clw two.clw
if "$cli" --help | grep -q -- '--pdf FILE'; then
  # The report's pages are painted and compressed in memory: the last allocations of the run.
  scan pdf 100 300 20 --table facturas --pdf out/r.pdf one.clw two.clw
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "memory limits: all passed"
