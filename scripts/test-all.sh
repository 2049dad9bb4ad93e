#!/usr/bin/env bash
# Every test: native Release, native with AddressSanitizer and UndefinedBehaviorSanitizer,
# native with ThreadSanitizer, both Windows builds under Wine, the installed trees and
# packages as another project uses them, and every fuzz target: its committed seeds replayed,
# then a short run (FUZZ_SECONDS, 10 by default). Fails when any fails.
#
# Builds and tests use every CPU this process may use (`taskset -c 0,1 bash .ci/run` is a
# two-core machine); CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL override that.
set -euo pipefail
cd "$(dirname "$0")/.."

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

cmake --workflow --preset linux
cmake --workflow --preset linux-asan
cmake --workflow --preset linux-tsan
bash scripts/test-windows.sh windows-x64
bash scripts/test-windows.sh windows-x86
bash scripts/test-packages.sh
bash scripts/fuzz.sh
echo "all test suites passed in $((SECONDS / 60)) min $((SECONDS % 60)) s on $(nproc) CPUs"
