#!/usr/bin/env python3
"""Times whole tovrik runs on large maps against floor programs and prints a table.

usage: run_bench.py <tovrik> <floor> <make_bench_map> [--quick]

A plain map is compared with `cat` reading the same file; a compressed one with the floor
program, which only reads the file and inflates its body. The two commands of a comparison run in
turn, A B A B ..., and each ratio is the median of the ratios of those pairs, so that it holds on
a busy machine where absolute times do not. Peak memory is compared with the logical document's
size plus 16 MB.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

PAIRS = 9
MIB = 2**20


def measure(command, cwd):
    """Wall time and peak resident memory (bytes) of one run, output to /dev/null."""
    with open(os.devnull, "wb") as devnull:
        start = time.perf_counter()
        process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=devnull)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{command} ended with status {status}")
    return elapsed, usage.ru_maxrss * 1024


def side_by_side(run, floor, cwd, before):
    """Median times of both commands, the median ratio of their pairs, and the run's peak memory."""
    runs, floors, ratios, peak = [], [], [], 0
    measure(floor, cwd)  # warms the page cache
    for _ in range(PAIRS):
        before()
        run_time, memory = measure(run, cwd)
        floor_time, _ = measure(floor, cwd)
        runs.append(run_time)
        floors.append(floor_time)
        ratios.append(run_time / floor_time)
        peak = max(peak, memory)
    return statistics.median(runs), statistics.median(floors), statistics.median(ratios), peak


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

                floor_command = [floor, name] if packed else ["cat", name]
                run_time, floor_time, ratio, memory = side_by_side([tovrik, name], floor_command, folder, remove_stats)
                times[(count, packed)] = run_time
                memory_goal = 1.1 * (logical + 16 * MIB)
                ratio_goal = (1.10 if packed else 3.0) if count == 100_000 else None
                rows.append((name, count, "inflate" if packed else "cat", logical, floor_time, run_time, ratio,
                             ratio_goal, memory, memory_goal))
                if memory > memory_goal or (ratio_goal is not None and ratio > ratio_goal):
                    goals_met = False

    print(f"{'map':<20}{'document':>12}{'floor':>9}{'floor s':>10}{'tovrik s':>10}{'ratio':>8}{'goal':>7}"
          f"{'peak MB':>10}{'goal MB':>10}")
    for name, count, floor_name, logical, floor_time, run_time, ratio, ratio_goal, memory, memory_goal in rows:
        goal = f"{ratio_goal:.2f}" if ratio_goal is not None else "-"
        print(f"{name:<20}{logical / MIB:>10.1f}MB{floor_name:>9}{floor_time:>10.3f}{run_time:>10.3f}{ratio:>8.2f}"
              f"{goal:>7}{memory / MIB:>10.1f}{memory_goal / MIB:>10.1f}")
    if len(sizes) == 2:
        for packed in (False, True):
            scale = times[(1_000_000, packed)] / times[(100_000, packed)]
            print(f"1,000,000 against 100,000 objects ({'compressed' if packed else 'plain'}): {scale:.2f} x"
                  " (goal 11)")
            if scale > 11:
                goals_met = False
    print("goals met" if goals_met else "GOALS MISSED")
    return 0 if goals_met else 1


if __name__ == "__main__":
    sys.exit(main())
