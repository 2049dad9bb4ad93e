#!/usr/bin/env bash
# Builds the linux preset and runs the benchmarks, each ending in its ratio table: lookups,
# the memory of lookups, plural forms by a table's own rule, builds, reviews, PO import and
# export, extract against xgettext, and texts in Unicode with translateDlgText.
# Extra arguments go to lookup_bench (for example --sizes=200,2000 or --benchmark_filter=found).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset linux >/dev/null
cmake --build --preset linux --target lookup_bench lookup_memory plural_bench build_bench review_bench po_bench extract_bench text_bench
bin=build/linux/bin

# The whole run on one CPU: a process moved between the CPUs of a shared virtual machine meets
# different speeds, which skews the ratios of systems measured before and after the move.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$(($(nproc) - 1))"); fi

# Short repetitions in a random order, so that every system meets the same load on a
# shared machine; the tables use the median of each benchmark's repetitions.
${pin[@]+"${pin[@]}"} "$bin/lookup_bench" --benchmark_repetitions=15 --benchmark_min_time=0.05 \
  --benchmark_enable_random_interleaving=true "$@"
${pin[@]+"${pin[@]}"} "$bin/lookup_memory"
${pin[@]+"${pin[@]}"} "$bin/plural_bench"
${pin[@]+"${pin[@]}"} "$bin/build_bench"
${pin[@]+"${pin[@]}"} "$bin/extract_bench"
${pin[@]+"${pin[@]}"} "$bin/review_bench"
${pin[@]+"${pin[@]}"} "$bin/po_bench"
${pin[@]+"${pin[@]}"} "$bin/text_bench" --benchmark_repetitions=15 --benchmark_min_time=0.05 \
  --benchmark_enable_random_interleaving=true
