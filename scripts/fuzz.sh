#!/usr/bin/env bash
# Fuzzes the line reader, the scanner and the summary, then the declaration parser, then the
# whole comparer (every way it runs, every format, under a memory and a time limit), each for a
# bounded time (FUZZ_SECONDS, 20 by default) when clang++ and its libFuzzer runtime are present;
# otherwise says so in a SKIPPED line and exits 77.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
clang="$(command -v clang++ || command -v clang++-14 || true)"
if [ -z "$clang" ]; then
  echo "fuzz: SKIPPED, clang++ not found (package clang)"
  exit 77
fi
# clang only recommends its runtimes: without libclang-rt the fuzzer cannot link.
runtime="libclang_rt.fuzzer-$(uname -m).a"
if [ ! -f "$("$clang" -print-file-name="$runtime")" ]; then
  echo "fuzz: SKIPPED, $clang has no libFuzzer runtime ($runtime, package libclang-rt-*-dev)"
  exit 77
fi
# -error_exitcode=1: libFuzzer fails with 77 by default, which test.sh reads as "skipped".
cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz
mkdir -p build-fuzz/corpus
./build-fuzz/engine_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -error_exitcode=1 -print_final_stats=0 \
  -dict=tests/fuzz/engine.dict build-fuzz/corpus tests/fuzz/corpus 2>&1 | tail -n 3
echo "fuzz: ${seconds} s of engine fuzzing without a failure"
mkdir -p build-fuzz/corpus_declarations
./build-fuzz/declarations_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -error_exitcode=1 -print_final_stats=0 \
  -dict=tests/fuzz/declarations.dict build-fuzz/corpus_declarations tests/fuzz/corpus_declarations 2>&1 | tail -n 3
echo "fuzz: ${seconds} s of declaration parser fuzzing without a failure"
# The whole comparer: the declaration corpus seeds it too. A run that takes more than 10 s or
# 1 GiB on one input is a failure, as an endless or swelling run on a user's machine would be.
mkdir -p build-fuzz/corpus_comparer
./build-fuzz/comparer_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -error_exitcode=1 -print_final_stats=0 \
  -dict=tests/fuzz/declarations.dict build-fuzz/corpus_comparer tests/fuzz/corpus_comparer tests/fuzz/corpus_declarations 2>&1 | tail -n 3
echo "fuzz: ${seconds} s of whole-comparer fuzzing without a failure"
