#!/bin/bash
# Repeatable counts of a gameplay benchmark's frames, whatever else the machine is doing: instructions,
# first-level data misses and misses of a simulated 1 MB second-level cache (one core's L2 here), counted
# inside Engine::Tick only. A crowd that costs more per unit in wall time than these counts say is paying
# for memory beyond the caches.
#
#   bench/frame_counts.sh CORE BENCH_BINARY FILTER [OUT_FILE] [LL_BYTES]
#   bench/frame_counts.sh 3 build/mechcity_bench 'CityLife/8/'
#   bench/frame_counts.sh 3 build/mechcity_bench 'SoldiersChasing/400/' /tmp/s400.out 8388608
#
# Then: callgrind_annotate --inclusive=yes --show=DLmr,Ir --sort=DLmr OUT_FILE
set -euo pipefail
if [ $# -lt 3 ]; then sed -n 2,11p "$0"; exit 2; fi
core=$1; bin=$2; flt=$3; out=${4:-$(mktemp /tmp/frame_counts.XXXXXX)}; ll=${5:-1048576}
taskset -c "$core" valgrind --tool=callgrind --cache-sim=yes --LL="$ll",16,64 --toggle-collect='*Engine::Tick*' \
  --callgrind-out-file="$out" "$bin" --benchmark_filter="$flt" 2>"$out.log" | grep BM_ || true
grep Collected "$out.log" | awk -v ll="$ll" '{printf "Ir %.3fG  D1 misses %.1fM  LL (%d KB) misses %.1fM\n", $4/1e9, ($8+$9)/1e6, ll/1024, ($11+$12)/1e6}'
echo "profile: $out"
