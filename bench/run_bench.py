#!/usr/bin/env python3
"""Times whole tovrik runs on large maps against a floor program and prints the figures with their goals.

usage: run_bench.py <tovrik> <floor> <make_bench_map> [--quick] [--pairs N] [--pack N] [--bomb N]

The floor does only what no lister can skip, on one thread: it reads the whole file in one read
into one buffer, for a compressed map inflates the body in one call into one buffer of the logical
document's size with the check value verified, and writes as many bytes as the map's stats file
holds to the standard output and to a new file, in large writes. The commands of a comparison run
in turn, A B A B ..., and each ratio is the median of the ratios within those rounds, so that it
holds on a busy machine where absolute times do not. A ratio is judged against its goal by
processor time (user and system time of the process), which moves less than the clock on the wall
when other work shares the processors; the wall-time ratio is shown beside it, and the user-time
ratio too, which does not move with how dear the system makes page faults (the system splits a
run's time between user and system by its clock ticks, so the split is rough for runs of a few
ticks). Peak memory is compared with the logical document's size plus 16 MB. The colliding-tiles
map, whose switch tiles flood a tile index that hashes keys to themselves, is compared with the
same objects on ordinary tiles. `--json` is compared with the text run on the same map, if the
binary knows the option. `--json` on a map of 1,000,000 switches and 1,000,000 triggers that name
them, which it lists with their wiring, is compared with `--json` on a map of as many objects in
plain sight on the same plane (coins, each an entry), and, without a goal, with as many scenery
objects, which the listing leaves out and so write next to nothing.

--quick leaves out the 1,000,000-object map and makes the switches' map 100,000 of each. A pack of real-size levels (`--pack N` maps, 1,000 unless
told; 0 leaves it out) is timed at one job against a pack floor that reads and inflates each map,
and at as many jobs as the machine has processors against one job, in the same rounds as the pack
floor in as many processes at once, each on its share of the maps, against one floor on them all:
what running that many at once costs the machine itself, whatever runs. Peak memory is also shown
against the logical document on the 100,000-object map, and on a zlib bomb of `--bomb N` GiB (3
unless told; 0 leaves it out).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 2**20
# What a run's time is taken as: the processor time in the program and the system together, by
# which each goal is judged, the clock on the wall, and the program's own time alone, which the
# system's page faults do not move.
CLOCKS = ("processor", "wall", "user")


def measure(command, cwd):
    """The times of one run, one for each of CLOCKS, and its peak resident memory (bytes); its
    output goes to /dev/null, and it has no terminal. A tuple of commands is run at once: its times
    are theirs added up, its wall time the time until the last has ended, its peak their largest."""
    commands = command if isinstance(command, tuple) else (command,)
    with open(os.devnull, "wb") as devnull:
        start = time.perf_counter()
        processes = [subprocess.Popen(c, cwd=cwd, stdin=subprocess.DEVNULL, stdout=devnull) for c in commands]
        processor = user = 0.0
        peak = 0
        for process, c in zip(processes, commands):
            _, status, usage = os.wait4(process.pid, 0)
            if status != 0:
                raise SystemExit(f"{c} ended with status {status}")
            processor += usage.ru_utime + usage.ru_stime
            user += usage.ru_utime
            peak = max(peak, usage.ru_maxrss * 1024)
        elapsed = time.perf_counter() - start
    return (processor, elapsed, user), peak


def shown_command(command):
    """The command as the report shows it: its words without their folders, a pack's maps counted;
    commands run at once by how many and the first of them."""
    if isinstance(command, tuple):
        return f"{len(command)} at once, each like: {shown_command(command[0])}"
    words = [os.path.basename(c) for c in command]
    maps = [w for w in words if w.endswith(".WWD")]
    if len(maps) > 3:
        words = [w for w in words if not w.endswith(".WWD")] + [f"{maps[0]} ... ({len(maps)} maps)"]
    return " ".join(words)


class Bench:
    def __init__(self, tovrik, floor, make_map, folder, pairs):
        self.tovrik, self.floor, self.make_map = tovrik, floor, make_map
        self.folder, self.pairs = folder, pairs
        self.details = []
        self.spreads = []  # (comparison, clock, smallest and largest ratio within a round)

    def make(self, name, count, mode=None):
        """Writes a map and answers the size of its logical document."""
        args = [self.make_map, name, str(count)] + ([mode] if mode else [])
        return int(subprocess.run(args, cwd=self.folder, check=True, capture_output=True, text=True).stdout)

    def remove_stats(self):
        for entry in os.listdir(self.folder):
            if entry.endswith(".txt"):
                os.remove(os.path.join(self.folder, entry))

    def rounds(self, label, commands, against=None):
        """Runs the commands in turn, round after round. Answers, for each command after the first,
        the median ratio of the first command's time to its time within a round, by each of CLOCKS,
        and the first command's peak memory; or, given `against` pairs (i, j), the median ratio of
        command i's time to command j's for each pair."""
        for command in commands:  # warms the page cache
            self.remove_stats()
            measure(command, self.folder)
        times = [[] for _ in commands]  # per command, the times of each round
        peak = 0
        for _ in range(self.pairs):
            for i, command in enumerate(commands):
                self.remove_stats()
                clocks, memory = measure(command, self.folder)
                times[i].append(clocks)
                if i == 0:
                    peak = max(peak, memory)

        def ratio(first, other, clock):
            # A run too short for the system's clock ticks shows no time; its round says nothing.
            within = [a[clock] / b[clock] for a, b in zip(first, other) if b[clock] > 0]
            if within and clock < 2:
                self.spreads.append((label, CLOCKS[clock], min(within), max(within)))
            return statistics.median(within) if within else None

        medians = [[statistics.median(t[clock] for t in runs) for clock in range(len(CLOCKS))] for runs in times]
        self.details.append((label, [shown_command(command) for command in commands],
                             medians, peak))
        pairs = against or [(0, other) for other in range(1, len(commands))]
        return [tuple(ratio(times[i], times[j], clock) for clock in range(len(CLOCKS))) for i, j in pairs], peak

    def text_run(self, name):
        return [self.tovrik, name]

    def listing_bytes(self, name):
        """The size of the stats file that a text run on the map writes."""
        self.remove_stats()
        subprocess.run(self.text_run(name), cwd=self.folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       check=True)
        stats = os.path.join(self.folder, name.rsplit(".", 1)[0] + "_statz.txt")
        size = os.path.getsize(stats)
        self.remove_stats()
        return size

    def floor_run(self, name, logical=None):
        """The floor on the map, writing what the text run's stats file holds to a new .txt file."""
        command = [self.floor, name, str(self.listing_bytes(name)), "floor_out.txt"]
        return command + ([str(logical)] if logical is not None else [])

    def json_refusal(self, name):
        """Why the binary cannot be timed with --json, or None when it answers it."""
        result = subprocess.run([self.tovrik, "--json", name], cwd=self.folder, stdin=subprocess.DEVNULL,
                                capture_output=True)
        self.remove_stats()
        out = result.stdout.decode("utf-8", "replace")
        if result.returncode == 0 and out.startswith("{"):
            return None
        if "The file cannot be opened" in out:
            return "the binary takes --json for a map path"
        if result.returncode == 2 or "usage" in (out + result.stderr.decode("utf-8", "replace")).lower():
            return f"the binary answers --json with exit code {result.returncode} or its usage text"
        return f"the binary answers --json with exit code {result.returncode} and no JSON"


def pack_figures(bench, folder, count, figures, memory_figures):
    """A pack of real-size levels: `--json` at one job against the pack floor, by processor and by
    system time, and at as many jobs as the machine has processors against one job, by wall and
    by processor time, beside the pack floor run as many times at once against once; the outputs
    of one job and of many must be the same bytes."""
    pack = os.path.join(folder, "pack")
    os.mkdir(pack)
    subprocess.run([bench.make_map, pack, str(count), "--pack"], check=True, capture_output=True)
    maps = sorted(os.path.join(pack, name) for name in os.listdir(pack))
    jobs = os.cpu_count() or 1
    one = [bench.tovrik, "--json", "--jobs", "1"] + maps
    many = [bench.tovrik, "--json", "--jobs", str(jobs)] + maps
    outputs = [subprocess.run(c, stdin=subprocess.DEVNULL, capture_output=True).stdout for c in (one, many)]
    same = "same output" if outputs[0] == outputs[1] else "OUTPUTS DIFFER"
    (ratio,), _ = bench.rounds(f"pack of {count} maps, --json at 1 job against the pack floor",
                               [one, [bench.floor, "--pack"] + maps])
    figures.append((f"{count}-map pack, `--json` at 1 job / pack floor", ratio, 1.05, ""))
    medians = bench.details[-1][2]
    system = [m[0] - m[2] for m in medians]
    figures.append((f"{count}-map pack, system time at 1 job / the floor's", (system[0] / system[1] if system[1] > 0
                    else None, None, None), 1.5, f"{system[0]:.3f} s against {system[1]:.3f} s, from the medians"))
    # What running that many at once costs the machine itself, whatever the program: the pack floor
    # in as many processes at once, each on its share of the maps, against one on them all, in the
    # same rounds.
    floors = tuple([bench.floor, "--pack"] + maps[i::jobs] for i in range(jobs))
    (ratio, floor_ratio), _ = bench.rounds(
        f"pack of {count} maps, --json at {jobs} jobs against 1 job, and the pack floor {jobs} at once against 1",
        [many, one, floors, [bench.floor, "--pack"] + maps], against=[(0, 1), (2, 3)])
    figures.append((f"{count}-map pack at {jobs} jobs / 1 job, by processor time", ratio, 1.1, same))
    figures.append((f"{count}-map pack at {jobs} jobs / 1 job, by wall time (shown first)",
                    (ratio[1], ratio[1], None), 0.35 if jobs >= 4 else 0.6, same))
    figures.append((f"the pack floor, {jobs} processes at once / 1 process (the machine's own cost of running "
                    f"{jobs} at once)", floor_ratio, None, ""))
    figures.append((f"{count}-map pack, {jobs} jobs / 1 job against the floor's {jobs} at once / 1",
                    tuple(None if a is None or b is None else a / b for a, b in zip(ratio, floor_ratio)), None, ""))


def main():
    args = sys.argv[1:]
    quick = "--quick" in args
    pairs = int(args[args.index("--pairs") + 1]) if "--pairs" in args else 7
    tovrik, floor, make_map = (os.path.abspath(p) for p in args[:3])
    pack_maps = int(args[args.index("--pack") + 1]) if "--pack" in args else 1000
    bomb_gib = int(args[args.index("--bomb") + 1]) if "--bomb" in args else 3
    figures = []  # (figure, its value by each of CLOCKS or None, goal or None, note)
    memory_figures = []
    memory = []  # (map, peak, logical)
    with tempfile.TemporaryDirectory(prefix="tovrik-bench-") as folder:
        bench = Bench(tovrik, floor, make_map, folder, pairs)
        floor_times = {}

        def compressed(count, label, goal):
            name = f"Bench{count}z.WWD"
            logical = bench.make(name, count, "--compressed")
            (ratio,), peak = bench.rounds(f"{label} compressed map",
                                          [bench.text_run(name), bench.floor_run(name, logical)])
            floor_times[count] = bench.details[-1][2][1]  # the floor's medians, by each of CLOCKS
            memory.append((name, peak, logical))
            figures.append((f"{label} compressed map / floor", ratio, goal, ""))
            return name

        def plain(count, label):
            name = f"Bench{count}p.WWD"
            logical = bench.make(name, count)
            (ratio,), peak = bench.rounds(f"{label} plain map", [bench.text_run(name), bench.floor_run(name)])
            memory.append((name, peak, logical))
            figures.append((f"{label} plain map / floor (read and write only)", ratio, 1.6, ""))

        packed100k = compressed(100_000, "100k-object", 1.10)
        peak100k, logical100k = memory[-1][1], memory[-1][2]
        memory_figures.append(("(peak memory - 16 MB) / logical document, 100k-object compressed map",
                               ((peak100k - 16 * MIB) / logical100k, None, None), 0.5, ""))
        if bomb_gib:
            bench.make("Bomb.WWD", bomb_gib, "--bomb")
            peaks = []
            for _ in range(3):
                bench.remove_stats()
                peaks.append(measure(bench.text_run("Bomb.WWD"), folder)[1])
            os.remove(os.path.join(folder, "Bomb.WWD"))
            memory_figures.append((f"a {bomb_gib} GiB zlib bomb, peak memory (MiB)",
                                   (statistics.median(peaks) / MIB, None, None), 1100, "median of 3 runs"))
        plain(100_000, "100k-object")
        if not quick:
            compressed(1_000_000, "1M-object", 1.10)
            os.remove(os.path.join(folder, "Bench1000000z.WWD"))

        bench.make("Colliding.WWD", 80_000, "--colliding-tiles")
        logical = bench.make("Ordinary.WWD", 80_000, "--ordinary-tiles")
        (ratio,), peak = bench.rounds("40,000 switches under 40,000 rocks",
                                      [bench.text_run("Colliding.WWD"), bench.text_run("Ordinary.WWD")])
        memory.append(("Colliding.WWD", peak, logical))
        colliding_figure = ("colliding tiles / ordinary tiles, same size", ratio, 3.0, "")

        wired_count = 200_000 if quick else 2_000_000
        bench.make("Wired.WWD", wired_count, "--wired")
        bench.make("PlainObjects.WWD", wired_count, "--plain-objects")
        bench.make("Scenery.WWD", wired_count, "--scenery")
        plain_ratio, scenery_ratio = bench.rounds(
            f"{wired_count // 2:,} switches with as many triggers, --json",
            [[tovrik, "--json", "Wired.WWD"], [tovrik, "--json", "PlainObjects.WWD"],
             [tovrik, "--json", "Scenery.WWD"]])[0]
        figures.append((f"`--json`, {wired_count // 2:,} switches and triggers / as many coins", plain_ratio, 2.0, ""))
        figures.append((f"`--json`, {wired_count // 2:,} switches and triggers / as many scenery objects",
                        scenery_ratio, None, ""))
        for name in ("Wired.WWD", "PlainObjects.WWD", "Scenery.WWD"):
            os.remove(os.path.join(folder, name))

        worst = max(memory, key=lambda m: m[1] / (m[2] + 16 * MIB))
        figures.append(("peak memory / (logical document + 16 MB)", (worst[1] / (worst[2] + 16 * MIB), None, None),
                        1.1, f"worst: {worst[0]}"))
        figures.append(colliding_figure)

        refusal = bench.json_refusal(packed100k)
        if refusal:
            figures.append(("`--json` / text run, 100k-object compressed map", None, 1.1, f"skipped: {refusal}"))
        else:
            (ratio,), _ = bench.rounds("--json against the text run",
                                       [[tovrik, "--json", packed100k], bench.text_run(packed100k)])
            figures.append(("`--json` / text run, 100k-object compressed map", ratio, 1.1, ""))

        if pack_maps:
            pack_figures(bench, folder, pack_maps, figures, memory_figures)

    figures.extend(memory_figures)
    print(f"Medians of {pairs} rounds each:")
    for label, commands, medians, peak in bench.details:
        print(f"  {label}:")
        for i, (command, seconds) in enumerate(zip(commands, medians)):
            extra = f"  peak {peak / MIB:.1f} MB" if i == 0 else ""
            clocks = " ".join(f"{value:7.3f} s {clock}" for clock, value in zip(CLOCKS, seconds))
            print(f"    {clocks}  {command}{extra}")
    for name, peak, logical in memory:
        print(f"  {name}: peak {peak / MIB:.1f} MB, logical document {logical / MIB:.1f} MB")
    if not quick:
        growth = ", ".join(f"{big / small:.2f}x by {clock} time"
                           for clock, big, small in zip(CLOCKS, floor_times[1_000_000], floor_times[100_000]))
        print(f"  from 100k to 1,000,000 objects the floor grows {growth}")
    print("Spread of the ratios within the rounds (smallest to largest):")
    for label, clock, low, high in bench.spreads:
        print(f"  {label}, by {clock} time: {low:.2f} to {high:.2f}")
    print()
    print("| Figure | By processor time | By wall time | By user time | Goal (processor time) |")
    print("|---|---|---|---|---|")
    goals_met = True
    for figure, ratios, goal, note in figures:
        unit = "" if "peak" in figure else "×"
        shown = ["-" if r is None else f"{r:.2f}{unit}" for r in (ratios or (None,) * len(CLOCKS))]
        if note:
            shown[0] += f" ({note})"
        goal_text = "-" if goal is None else f"≤ {goal:.2f}{unit}"
        if ratios and goal is not None and (ratios[0] is None or ratios[0] > goal):
            goals_met = False
            goal_text += " (missed)"
        print(f"| {figure} | {' | '.join(shown)} | {goal_text} |")
    print("goals met" if goals_met else "GOALS MISSED")
    return 0 if goals_met else 1


if __name__ == "__main__":
    sys.exit(main())
