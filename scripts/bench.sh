#!/usr/bin/env bash
# Builds the benchmarks in build-release/ (optimised, without sanitizers, so that
# the record manager library beside them is the one a user runs) and runs them:
#   scripts/bench.sh                  every benchmark, one after the other
#   scripts/bench.sh NAME [OPTION...] one of them: grid or grid_bench, with the
#                                     benchmark options, e.g. --benchmark_filter=Open
# Options given without a NAME go to every benchmark. CASEWRIGHT_BENCH_DIR puts
# the benchmarks' files on another disk (default: /tmp).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  benchmarks=("${1%_bench}_bench")
  shift
  bash scripts/build.sh release "${benchmarks[0]}"
else
  bash scripts/build.sh release benchmarks
  mapfile -t benchmarks < build-release/bench/benchmarks.txt
fi

for benchmark in "${benchmarks[@]}"; do
  echo "== $benchmark"
  build-release/bin/"$benchmark" "$@"
done
