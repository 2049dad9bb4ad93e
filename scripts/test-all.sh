#!/usr/bin/env bash
# Every test: native Release, native with AddressSanitizer and UndefinedBehaviorSanitizer,
# native with ThreadSanitizer, both Windows builds under Wine, the installed trees and
# packages as another project uses them, and a bounded run of every fuzz target (about a
# minute each). Fails when any fails.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset linux
cmake --workflow --preset linux-asan
cmake --workflow --preset linux-tsan
bash scripts/test-windows.sh windows-x64
bash scripts/test-windows.sh windows-x86
bash scripts/test-packages.sh
bash scripts/fuzz.sh
echo "all test suites passed"
