#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz), replays each target's committed seeds
# (fuzz/corpus/NAME) once, then fuzzes each for a bounded time from them, a few at once.
# Fails when any target finds a crash, a leak, a sanitizer report or a broken expectation;
# the input is kept in build/fuzz/crashes/NAME/. Prints executions per target; the figures
# are also written to build/fuzz/summary.txt.
#
#   FUZZ_SECONDS  time per target (default 10, as CI runs it; FUZZ_SECONDS=600 for a long run)
#   FUZZ_JOBS     targets run at once (default: the CPUs this process may use)
#   bash scripts/fuzz.sh [NAME...]                   only the targets named
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-10}
jobs=${FUZZ_JOBS:-$(nproc)}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

bin=build/fuzz/bin
targets=("$@")
if ((${#targets[@]} == 0)); then
  for exe in "$bin"/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
fi

# One target: a scratch corpus seeded from the committed one (which stays as it is), so
# every run starts from the seeds alone, as on a fresh clone.
run_target() {
  local name=$1 seconds=$2 work=build/fuzz/run/$1
  rm -rf "$work" "build/fuzz/crashes/$name"
  mkdir -p "$work/corpus" "build/fuzz/crashes/$name"
  local status=0
  if [ -d "fuzz/corpus/$name" ]; then
    cp -r "fuzz/corpus/$name/." "$work/corpus/"
    # Every seed once, on its own: an input that once failed fails again here, whatever the
    # fuzzing after it finds in its seconds.
    "build/fuzz/bin/fuzz_$name" -timeout=25 -artifact_prefix="build/fuzz/crashes/$name/" \
      "fuzz/corpus/$name"/* >"$work/log" 2>&1 || status=$?
  fi
  if ((status == 0)); then
    "build/fuzz/bin/fuzz_$name" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/crashes/$name/" "$work/corpus" >"$work/log" 2>&1 || status=$?
  fi
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  echo "$name ${runs:-0} $status" >"$work/result"
}
export -f run_target

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target "$1" "$2"' _ {} "$seconds"

failed=0
: >build/fuzz/summary.txt
printf '%-18s %12s  %s\n' target executions result
for name in "${targets[@]}"; do
  read -r _ runs status <"build/fuzz/run/$name/result"
  crashes=$(find "build/fuzz/crashes/$name" -type f | wc -l)
  verdict=ok
  if [ "$status" != 0 ] || [ "$crashes" != 0 ]; then
    verdict="FAILED (exit $status, $crashes inputs kept in build/fuzz/crashes/$name)"
    failed=1
    grep -m 20 -E 'ERROR|SUMMARY|expectation failed|#[0-9]+ 0x' "build/fuzz/run/$name/log" >&2 || true
  fi
  printf '%-18s %12s  %s\n' "$name" "$runs" "$verdict"
  echo "$name $runs $seconds $crashes" >>build/fuzz/summary.txt
done
if ((failed)); then
  echo "fuzzing found a fault; see build/fuzz/run/NAME/log" >&2
  exit 1
fi
echo "fuzzing: ${#targets[@]} targets, ${seconds} s each, no crash"
