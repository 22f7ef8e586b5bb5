#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz and
# runs each on its seed corpus under fuzz/corpus. A crash, a sanitizer report or a broken property fails the run.
#
#   ./scripts/fuzz.sh                  each target for 15 seconds (what the test run does)
#   ./scripts/fuzz.sh --seconds 60     each target for a minute
#   ./scripts/fuzz.sh --runs 1000000   each target for 10^6 executions
#   ./scripts/fuzz.sh --runs 1000000 fuzz_prefs    one target only
#
# New inputs that reach new code go to build-fuzz/corpus/TARGET (not to the committed seeds); a crashing input
# is saved as build-fuzz/crash-TARGET-*. Reproduce one with: ./build-fuzz/fuzz/TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=15)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_script fuzz_settings fuzz_json fuzz_remote_data fuzz_prefs)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DMC_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# One target: its output goes to build-fuzz/TARGET.log and its exit status to build-fuzz/TARGET.status.
fuzz_target() {
  local target=$1 seeds="fuzz/corpus/${1#fuzz_}" work="build-fuzz/corpus/$1" status=0
  mkdir -p "$work"
  rm -f "build-fuzz/$target.status"
  # -rss_limit_mb and -timeout turn runaway memory and hangs into failures; inputs stay under 64 KB.
  ./build-fuzz/fuzz/"$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/crash-$target-" "$work" "$seeds" \
    >"build-fuzz/$target.log" 2>&1 || status=$?
  echo "$status" >"build-fuzz/$target.status"
}

# Each fuzzer is one process on one core: as many run at once as there are cores, each for its full time.
at_once=$(nproc)
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || true; done
  fuzz_target "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
  echo "== $target (${limit[*]})"
  log="build-fuzz/$target.log"
  grep -E '^(INFO: seed corpus|stat::number_of_executed_units|Done [0-9]+ runs)' "$log" || true
  status=$(cat "build-fuzz/$target.status" 2>/dev/null || echo 1)
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "$target failed (exit $status); the input is saved as build-fuzz/crash-$target-*" >&2
    [ "$failed" -eq 0 ] && failed=$status
  fi
done
[ "$failed" -ne 0 ] && exit "$failed"
echo "Fuzz targets ran clean: ${targets[*]}"
