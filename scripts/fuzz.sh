#!/usr/bin/env bash
# Fuzzes the interpreter for a given time with libFuzzer (clang-14), address and
# undefined-behaviour sanitizers, starting from the seed corpus in tests/fuzz/corpus.
#   scripts/fuzz.sh [SECONDS]     (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

scripts/install-missing.sh clang-14 libclang-rt-14-dev

KVRN_BUILD_DIR=build-fuzz scripts/setup.sh -DCMAKE_CXX_COMPILER=clang++-14 -DKVRN_FUZZ=ON \
    -DKVRN_SANITIZE=ON -DKVRN_BUILD_TESTS=OFF -DKVRN_BUILD_BENCHMARKS=OFF \
    -DKVRN_WARNINGS_AS_ERRORS=ON
corpus=build-fuzz/corpus
mkdir -p "$corpus" build-fuzz/artifacts
cp -n tests/fuzz/corpus/* "$corpus"/ 2>/dev/null || true
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build-fuzz/fuzz/fuzz_engine "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1
