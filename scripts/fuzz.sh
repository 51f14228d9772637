#!/usr/bin/env bash
# Fuzzes the interpreter, or the reader of transfer files, with libFuzzer (clang-14) and the
# address and undefined-behaviour sanitizers, in several worker processes. An input that
# crashes, times out or runs out of memory is kept in the findings folder and the run goes on;
# a summary ends the run.
#   scripts/fuzz.sh [OPTION...] [SECONDS] [-- LIBFUZZER-FLAG...]
#     --target NAME         engine (the interpreter, default) or transfer (transfer files)
#     -t, --time SECONDS    how long to fuzz (default 120)
#     -j, --workers N       worker processes (default 2)
#     -c, --corpus DIR      the corpus, kept between runs (default build-fuzz/corpus for the
#                           engine, build-fuzz/corpus-transfer for transfer files)
#     -f, --findings DIR    where the kept inputs go (default build-fuzz/findings)
#     --timeout SECONDS     how long one input may run before it counts as a timeout (default 10)
# The engine's run starts from the corpus, the seeds in tests/fuzz/corpus and seeds made from the
# starter catalog's wizards and the help's examples (tests/fuzz/seeds.py); that of transfer
# files from the corpus and the seeds in tests/fuzz/transfer. The exit status is
# 1 when the run kept an input that crashed or ran out of memory; timeouts are only reported.
set -euo pipefail

usage() {
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
    exit 2
}

target=engine
seconds=120
workers=2
corpus=
findings=
timeout=10
extra=()
while (($#)); do
    case "$1" in
    --target) target=${2:?}; shift 2 ;;
    -t | --time) seconds=${2:?}; shift 2 ;;
    -j | --workers) workers=${2:?}; shift 2 ;;
    -c | --corpus) corpus=$(realpath -m "${2:?}"); shift 2 ;;
    -f | --findings) findings=$(realpath -m "${2:?}"); shift 2 ;;
    --timeout) timeout=${2:?}; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    -h | --help) usage ;;
    [0-9]*) seconds=$1; shift ;;
    *) echo "fuzz.sh: unknown argument '$1'" >&2; usage ;;
    esac
done
case "$target" in
engine | transfer) ;;
*) echo "fuzz.sh: unknown target '$target'" >&2; usage ;;
esac
for number in "$seconds" "$workers" "$timeout"; do
    if ! [[ "$number" =~ ^[1-9][0-9]*$ ]]; then
        echo "fuzz.sh: '$number' is not a positive number" >&2
        usage
    fi
done

cd "$(dirname "$0")/.."
scripts/install-missing.sh clang-14 libclang-rt-14-dev

KVRN_BUILD_DIR=build-fuzz scripts/setup.sh -DCMAKE_CXX_COMPILER=clang++-14 -DKVRN_FUZZ=ON \
    -DKVRN_SANITIZE=ON -DKVRN_BUILD_TESTS=OFF -DKVRN_BUILD_BENCHMARKS=OFF \
    -DKVRN_WARNINGS_AS_ERRORS=ON

findings=${findings:-$PWD/build-fuzz/findings}
if [ "$target" = engine ]; then
    corpus=${corpus:-$PWD/build-fuzz/corpus}
    seeds=$PWD/build-fuzz/seeds
    /usr/bin/python3 tests/fuzz/seeds.py "$seeds"
    seed_folders=(tests/fuzz/corpus "$seeds")
else
    corpus=${corpus:-$PWD/build-fuzz/corpus-$target}
    seed_folders=("tests/fuzz/$target")
fi
fuzzer=build-fuzz/fuzz/fuzz_$target
log=$PWD/build-fuzz/fuzz-$target.log
mkdir -p "$corpus" "$findings"

# The target and libFuzzer's workers leave their scratch folders in TMPDIR; a folder of the
# run's own keeps them together and goes when the run ends.
scratch=$(mktemp -d "$PWD/build-fuzz/tmp.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The summary counts the findings written after this mark.
mark=$scratch/start
touch "$mark"
times >"$scratch/times.before"
start=$(date +%s)
status=0
"$fuzzer" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
    -max_len=8192 -artifact_prefix="$findings/" -print_final_stats=1 "${extra[@]}" \
    "$corpus" "${seed_folders[@]}" 2>&1 | tee "$log" || status=$?
wall=$(($(date +%s) - start))
times >"$scratch/times.after"

# The CPU time of the fuzzing: user and system time of the finished children, from the second
# line of the shell's "times" ("0m1.250s 0m0.031s").
cpu_seconds() {
    sed -n 2p "$1" | awk '{
        for (i = 1; i <= 2; ++i) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] }
        printf "%.0f", t
    }'
}
cpu=$(($(cpu_seconds "$scratch/times.after") - $(cpu_seconds "$scratch/times.before")))

# libFuzzer's last status line in fork mode:
#   #RUNS: cov: N ft: N corp: N exec/s N oom/timeout/crash: N/N/N time: Ns job: N dft_time: N
stats=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -1 || true)
field() { sed -nE "s/.*[ #]$1:? ([0-9]+).*/\\1/p" <<<"$stats"; }
runs=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$stats")
runs=${runs:-0}
count() { find "$findings" -maxdepth 1 -type f -name "$1-*" -newer "$mark" | wc -l; }
crashes=$(($(count crash) + $(count leak)))
ooms=$(count oom)
timeouts=$(count timeout)
slow=$(count slow-unit)
tally='.*oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+).*'
reported=$(sed -nE "s|$tally|\\3 crashes, \\1 out of memory, \\2 timeouts|p" <<<"$stats")
per_second=$((runs / (wall > 0 ? wall : 1)))
per_cpu_second=$((runs / (cpu > 0 ? cpu : 1)))

echo
echo "== Fuzz summary"
echo "wall time:       ${wall} s with ${workers} workers (CPU time ${cpu} s)"
echo "inputs executed: ${runs}"
echo "inputs/s:        ${per_second} (${per_cpu_second} a CPU second)"
echo "coverage:        cov $(field cov) ft $(field ft)"
echo "corpus:          $(field corp) inputs in the run," \
    "$(find "$corpus" -type f | wc -l) files in $corpus"
echo "reported:        ${reported}"
echo "kept this run:   ${crashes} crashes, ${ooms} out of memory, ${timeouts} timeouts," \
    "${slow} slow (in $findings)"
if ((crashes + ooms + timeouts)); then
    echo "Repeat one with: $fuzzer -timeout=$timeout $findings/FILE"
fi
# In fork mode libFuzzer ends with the status of the last worker that failed, so its status
# only counts when no finding explains it.
if ((status != 0 && crashes + ooms + timeouts == 0)); then
    echo "libFuzzer ended with status $status"
    exit 1
fi
((crashes + ooms == 0))
