#!/usr/bin/env bash
# Every test: native Release, native with AddressSanitizer and UndefinedBehaviorSanitizer,
# and both Windows builds under Wine. Fails when any fails.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset linux
cmake --workflow --preset linux-asan
bash scripts/test-windows.sh windows-x64
bash scripts/test-windows.sh windows-x86
echo "all test suites passed"
