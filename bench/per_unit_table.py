#!/usr/bin/env python3
"""Per-unit cost table of a crowd benchmark over repeated, interleaved runs.

The machine the benchmarks run on is usually shared, so one run says little: this runs each binary ROUNDS
times in turn (each run a separate process, pinned to CORE), and prints the minimum, median and maximum
frame time per argument, and the cost per unit (soldier, or times the default population) against the
0 run, from the minima and from the medians.

  bench/per_unit_table.py FILTER ROUNDS CORE BINARY [BINARY...]
  bench/per_unit_table.py SoldiersChasing 4 3 build/mechcity_bench
  bench/per_unit_table.py CityLife 4 3 old/mechcity_bench build/mechcity_bench
"""
import collections
import json
import statistics
import subprocess
import sys


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    flt, rounds, core, binaries = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    times = {b: collections.defaultdict(list) for b in binaries}
    for _ in range(rounds):
        for b in binaries:
            out = subprocess.run(['taskset', '-c', core, b, f'--benchmark_filter={flt}', '--benchmark_format=json'],
                                 capture_output=True, text=True, check=True).stdout
            for run in json.loads(out)['benchmarks']:
                times[b][int(run['name'].split('/')[1])].append(run['real_time'])
    for b in binaries:
        t = times[b]
        args = sorted(t)
        if not args or args[0] != 0:
            sys.exit(f'{b}: the filter must include the 0 run')
        base_min, base_med = min(t[0]), statistics.median(t[0])
        print(b)
        for a in args:
            line = f'  {a:4}  min {min(t[a]):7.3f}  median {statistics.median(t[a]):7.3f}  max {max(t[a]):7.3f} ms'
            if a:
                line += (f'   per unit: {(min(t[a]) - base_min) / a * 1e3:8.2f} us (minima)'
                         f' {(statistics.median(t[a]) - base_med) / a * 1e3:8.2f} us (medians)')
            print(line)


if __name__ == '__main__':
    main()
