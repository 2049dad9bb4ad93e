#!/usr/bin/env bash
# Every test: native Release, native with AddressSanitizer and UndefinedBehaviorSanitizer,
# both Windows builds under Wine, and the installed trees and packages as another project
# uses them. Fails when any fails.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset linux
cmake --workflow --preset linux-asan
bash scripts/test-windows.sh windows-x64
bash scripts/test-windows.sh windows-x86
bash scripts/test-packages.sh
echo "all test suites passed"
