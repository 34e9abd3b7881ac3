#!/usr/bin/env python3
"""Runs the benchmark programs of two builds side by side and prints, per benchmark, the
median of each and their ratio.

Both sides run on one pinned core, benchmark by benchmark, alternately (base first in odd
rounds, new first in even ones), so a machine busy with other work slows both alike and
the ratio stays fair even when the figures themselves are noisy.

Google Benchmark programs are run one benchmark per process; their figure is the rate
they report (items per second) or else CPU time per iteration. Plain programs that print
"<measure> <value> <unit> reference ..." lines (bench_log_window_scale) run whole, and
each of their lines is a figure.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys

WORSE_LIMIT = 1.10  # a cost 10 % higher than the base's is marked


def programs(folder):
    found = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name.startswith("bench_") and os.path.isfile(path) and os.access(path, os.X_OK):
            found[name] = path
    return found


def is_google_benchmark(path):
    try:
        out = subprocess.run([path, "--benchmark_list_tests=true"], capture_output=True, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        return False, []
    # A program may list its benchmarks and then fail on its way out; the list counts.
    names = [line.strip() for line in out.stdout.splitlines() if line.strip()]
    ok = bool(names) and all(n.startswith("BM_") for n in names)
    return ok, names if ok else []


def run_google(path, name, cpu, min_time):
    cmd = ["taskset", "-c", str(cpu), path, "--benchmark_filter=^" + re.escape(name) + "$",
           "--benchmark_format=json"]
    if min_time:
        cmd.append("--benchmark_min_time=" + min_time)
    out = subprocess.run(cmd, capture_output=True, text=True)
    try:
        report = json.loads(out.stdout)
    except ValueError:
        return None
    for b in report.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration":
            continue
        if "items_per_second" in b:
            return {name: (b["items_per_second"], "items/s", False)}
        return {name: (b["cpu_time"], b.get("time_unit", "ns") + " cpu", True)}
    return None


LINE = re.compile(r"^(?P<name>.*?)\s+(?P<value>-?\d+(?:\.\d+)?)\s+(?P<unit>\S+)\s+reference\s")


def plain_key(name, header):
    # Run-to-run counts in brackets are not part of a figure's name; indented lines belong
    # to the line above them.
    key = re.sub(r"\s*\([^)]*\d[^)]*\)", "", name).strip()
    return (header + " / " + key) if name.startswith(" ") and header else key


def run_plain(path, cpu, args):
    out = subprocess.run(["taskset", "-c", str(cpu), path] + args, capture_output=True, text=True)
    figures, header = {}, ""
    for line in out.stdout.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        name = m.group("name")
        key = plain_key(name, header)
        if not name.startswith(" "):
            header = key
        unit = m.group("unit")
        # Rates are better higher; times and bytes lower.
        figures[key] = (float(m.group("value")), unit, not unit.endswith("/s"))
    return figures


def describe(side):
    return {name: (path, is_google_benchmark(path)) for name, path in programs(side).items()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("base_bin")
    ap.add_argument("new_bin")
    ap.add_argument("--base-label", default="base")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--filter", default="")
    ap.add_argument("--cpu", type=int, default=os.cpu_count() - 1)
    ap.add_argument("--min-time", default="")
    ap.add_argument("--scale-args", default="")
    a = ap.parse_args()
    wanted = re.compile(a.filter) if a.filter else None
    sides = {"base": describe(a.base_bin), "new": describe(a.new_bin)}

    # (program, benchmark or None for a plain program) -> side -> list of figures
    jobs = []
    for prog in sorted(set(sides["base"]) | set(sides["new"])):
        google = {s: sides[s][prog][1] for s in sides if prog in sides[s]}
        if all(g[0] for g in google.values()):
            names = sorted(set().union(*(set(g[1]) for g in google.values())))
            for n in names:
                if wanted is None or wanted.search(prog + "/" + n):
                    jobs.append((prog, n))
        elif wanted is None or wanted.search(prog):
            jobs.append((prog, None))

    results = {}  # (prog, key) -> {"base": [...], "new": [...], "unit":..., "lower":...}
    for r in range(a.rounds):
        order = ["base", "new"] if r % 2 == 0 else ["new", "base"]
        for prog, bench in jobs:
            for side in order:
                if prog not in sides[side]:
                    continue
                path, (google, names) = sides[side][prog]
                if bench is not None and bench not in names:
                    continue
                got = (run_google(path, bench, a.cpu, a.min_time) if bench is not None
                       else run_plain(path, a.cpu, a.scale_args.split()))
                for key, (value, unit, lower) in (got or {}).items():
                    entry = results.setdefault((prog, key), {"base": [], "new": [], "unit": unit, "lower": lower})
                    entry[side].append(value)
        print(f"round {r + 1} of {a.rounds} done", file=sys.stderr, flush=True)

    print(f"\nMedians of {a.rounds} alternating runs on core {a.cpu}; base = {a.base_label}, new = working tree.")
    print("ratio = how many times better new is (faster, or less memory): above 1 better, below 1 worse;")
    print(f"'<< WORSE' marks a figure at least {round((WORSE_LIMIT - 1) * 100)} % worse than the base.\n")
    rows = [("program", "benchmark", "unit", "base", "new", "ratio", "")]
    only = []
    for (prog, key), e in results.items():  # in the order of the first round
        if not e["base"] or not e["new"]:
            only.append((prog, key, "base" if e["base"] else "new"))
            continue
        b, n = statistics.median(e["base"]), statistics.median(e["new"])
        ratio = (b / n if e["lower"] else n / b) if b > 0 and n > 0 else float("nan")
        mark = "<< WORSE" if ratio <= 1 / WORSE_LIMIT else ""
        rows.append((prog, key, e["unit"], fmt(b), fmt(n), f"{ratio:.2f}", mark))
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for r in rows:
        print("  ".join(c.ljust(w) if i < 3 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))).rstrip())
    for prog, key, side in only:
        print(f"only in {side}: {prog} {key}")


def fmt(v):
    if v >= 1e6:
        return f"{v / 1e6:.3f} M"
    if v >= 1e4:
        return f"{v / 1e3:.1f} k"
    return f"{v:.2f}"


if __name__ == "__main__":
    main()
