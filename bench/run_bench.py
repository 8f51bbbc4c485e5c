#!/usr/bin/env python3
"""Times whole tovrik runs on large maps against the floor (read + inflate) and prints a table.

usage: run_bench.py <tovrik> <floor> <make_bench_map> [--quick]

Every figure is the best of several runs measured side by side in this one run, so the ratios hold
on a busy machine where the absolute times do not.
"""
import os
import subprocess
import sys
import tempfile
import time

RUNS = 3


def measure(command, cwd):
    """Wall time and peak resident memory (bytes) of one run, console to /dev/null."""
    with open(os.devnull, "wb") as devnull:
        start = time.perf_counter()
        process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=devnull)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{command} ended with status {status}")
    return elapsed, usage.ru_maxrss * 1024


def best(command, cwd, before=None):
    results = []
    for _ in range(RUNS):
        if before:
            before()
        results.append(measure(command, cwd))
    return min(r[0] for r in results), max(r[1] for r in results)


def main():
    tovrik, floor, make_map = (os.path.abspath(p) for p in sys.argv[1:4])
    sizes = [100_000] if "--quick" in sys.argv else [100_000, 1_000_000]
    goals_met = True
    rows = []
    times = {}
    with tempfile.TemporaryDirectory(prefix="tovrik-bench-") as folder:
        for count in sizes:
            for packed in (False, True):
                name = f"Bench{count}{'z' if packed else 'p'}.WWD"
                args = [make_map, name, str(count)] + (["--compressed"] if packed else [])
                logical = int(subprocess.run(args, cwd=folder, check=True, capture_output=True, text=True).stdout)
                stats = os.path.join(folder, name[:-4] + "_statz.txt")

                def remove_stats():
                    if os.path.exists(stats):
                        os.remove(stats)

                floor_time, floor_memory = best([floor, name], folder)
                run_time, run_memory = best([tovrik, name], folder, remove_stats)
                times[(count, packed)] = run_time
                memory_limit = 1.5 * logical + 16 * 2**20
                rows.append((name, count, packed, logical, floor_time, run_time, run_memory, memory_limit))
                if run_memory > memory_limit:
                    goals_met = False
                if count == 100_000 and packed and run_time > 1.5 * floor_time:
                    goals_met = False

    print(f"{'map':<20}{'objects':>10}{'document':>12}{'floor s':>10}{'tovrik s':>10}{'ratio':>8}"
          f"{'peak MB':>10}{'limit MB':>10}")
    for name, count, packed, logical, floor_time, run_time, memory, limit in rows:
        print(f"{name:<20}{count:>10}{logical / 2**20:>10.1f}MB{floor_time:>10.3f}{run_time:>10.3f}"
              f"{run_time / floor_time:>8.2f}{memory / 2**20:>10.1f}{limit / 2**20:>10.1f}")
    if len(sizes) == 2:
        for packed in (False, True):
            scale = times[(1_000_000, packed)] / times[(100_000, packed)]
            print(f"1,000,000 against 100,000 objects ({'compressed' if packed else 'plain'}): {scale:.2f} x")
            if scale > 11:
                goals_met = False
    print("goals met" if goals_met else "GOALS MISSED")
    return 0 if goals_met else 1


if __name__ == "__main__":
    sys.exit(main())
