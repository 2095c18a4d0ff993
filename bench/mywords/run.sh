#!/usr/bin/env bash
# The My words media benchmarks on one core (their aim is for one): ll_bench filtered to mywords/,
# pinned to the first CPU of LL_BENCH_CPUS (default 0).
#   bench/mywords/run.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
cpu=${LL_BENCH_CPUS:-0}
cpu=${cpu%%[,-]*}
pin=()
command -v taskset >/dev/null 2>&1 && pin=(taskset -c "$cpu")
exec "${pin[@]}" "$build/bench/ll_bench" --benchmark_filter='^mywords/' --benchmark_repetitions=3
