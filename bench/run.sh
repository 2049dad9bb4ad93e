#!/usr/bin/env bash
# Builds the linux preset and runs the benchmarks, each ending in its ratio table: lookups,
# the memory of lookups, and builds. Extra arguments go to lookup_bench (for example
# --sizes=200,2000 or --benchmark_filter=found).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset linux >/dev/null
cmake --build --preset linux --target lookup_bench lookup_memory build_bench
bin=build/linux/bin

# Short repetitions in a random order, so that every system meets the same load on a
# shared machine; the tables use the median of each benchmark's repetitions.
"$bin/lookup_bench" --benchmark_repetitions=15 --benchmark_min_time=0.05 \
  --benchmark_enable_random_interleaving=true "$@"
"$bin/lookup_memory"
"$bin/build_bench"
