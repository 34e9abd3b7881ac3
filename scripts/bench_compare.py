#!/usr/bin/env python3
"""Runs the benchmark programs of two builds side by side and prints, per benchmark, the
median of each, the spread of its rounds (lowest to highest) and their ratio.

Both sides run on one pinned core, benchmark by benchmark, alternately (base first in odd
rounds, new first in even ones), so a machine busy with other work slows both alike and
the ratio stays fair even when the figures themselves are noisy.

Google Benchmark programs are run one benchmark per process; their figure is the rate
they report (items per second) or else CPU time per iteration. Plain programs that print
"<measure> <value> <unit> reference ..." lines (bench_log_window_scale) run whole, and
each of their lines is a figure.

A figure is marked worse only when the two sides' spreads do not overlap (every round of
the working tree is worse than every round of the base) and the medians differ by the
limit or more: on a shared machine two runs of the same code differ by more than 10 %
now and then, but seldom so that one side's rounds all lie beyond the other's.

A run that gives no figure (the program refused an option, crashed, printed nothing to
read, or the benchmark stopped itself with an error) fails the comparison: the round it is
in is finished, every failed run of it named (program, benchmark, side, round) and the
script exits with status 1, since a side with a round missing would show a narrower spread
than it has. A program that gives its figures and then fails on its way out still counts.
A program that fails before it lists its benchmarks is named with its side before any run.
A program that one side lacks is no failure: its figures are listed as that of one side.
"""
import argparse
import collections
import json
import os
import re
import statistics
import subprocess
import sys

WORSE_LIMIT = 1.10  # a cost 10 % higher than the base's is marked

# Google Benchmark counters that are figures to compare (the others describe the input):
# name -> lower is better.
COMPARED_COUNTERS = {"x hex pass": True}


def programs(folder):
    found = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name.startswith("bench_") and os.path.isfile(path) and os.access(path, os.X_OK):
            found[name] = path
    return found


def google_benchmarks(path):
    """The names of a Google benchmark program's benchmarks; none for a plain program, which
    takes the option for none of its own and runs whole (or is cut off). Raises RunFailed
    when the program fails without listing any, or cannot be started."""
    try:
        out = subprocess.run([path, "--benchmark_list_tests=true"], capture_output=True, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        return []
    except OSError as error:
        raise RunFailed("cannot be started: " + error.strerror) from error
    # A program may list its benchmarks and then fail on its way out; the list counts.
    names = [line.strip() for line in out.stdout.splitlines() if line.strip()]
    if names and all(n.startswith("BM_") for n in names):
        return names
    if out.returncode:
        raise RunFailed(why_failed(out))
    return []


def run_google(path, name, cpu, min_time):
    cmd = ["taskset", "-c", str(cpu), path, "--benchmark_filter=^" + re.escape(name) + "$",
           "--benchmark_format=json"]
    if min_time:
        cmd.append("--benchmark_min_time=" + min_time)
    out = subprocess.run(cmd, capture_output=True, text=True)
    try:
        figures = figures_of_report(json.loads(out.stdout), name)
    except ValueError:
        figures = None
    if not figures:
        raise RunFailed(why_failed(out))
    return figures


class RunFailed(Exception):
    """A benchmark run that gave no figure, or a program that listed no benchmarks; its text
    says why."""


# A run that failed, or (round None) a program that could not list its benchmarks.
Failure = collections.namedtuple("Failure", "program benchmark side round reason")


def why_failed(out):
    """The exit status of a finished process and the last line it wrote to stderr."""
    said = [line.strip() for line in out.stderr.splitlines() if line.strip()]
    status = f"exit status {out.returncode}" if out.returncode >= 0 else f"killed by signal {-out.returncode}"
    return status + (": " + said[-1] if said else "") + ("" if out.returncode else ", no figures printed")


def figures_of_report(report, name):
    """The figures of one benchmark's JSON report: its rate (items per second) or else its
    CPU time per iteration, and each compared counter under "<benchmark> / <counter>".
    Raises RunFailed when the benchmark reports an error."""
    for b in report.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration":
            continue
        # Its times are then those of a run cut short, 0 as a rule: no figure.
        if b.get("error_occurred"):
            raise RunFailed("the benchmark stopped with an error: " + b.get("error_message", "none given"))
        if "items_per_second" in b:
            figures = {name: (b["items_per_second"], "items/s", False)}
        else:
            figures = {name: (b["cpu_time"], b.get("time_unit", "ns") + " cpu", True)}
        for counter, lower in COMPARED_COUNTERS.items():
            if counter in b:
                figures[name + " / " + counter] = (b[counter], "ratio", lower)
        return figures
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
    if not figures:
        raise RunFailed(why_failed(out))
    return figures


def list_sides(folders):
    """side -> program -> (path, the names of its Google benchmarks, none for a plain
    program), and a failure for each program of a side that could not list them."""
    sides, unlisted = {}, []
    for side, folder in folders.items():
        sides[side] = {}
        for prog, path in programs(folder).items():
            try:
                sides[side][prog] = (path, google_benchmarks(path))
            except RunFailed as failed:
                unlisted.append(Failure(prog, None, side, None, str(failed)))
    return sides, unlisted


def jobs_of(sides, wanted):
    """(program, benchmark) for every Google benchmark either side lists, (program, None)
    for a plain program, as wanted picks them."""
    jobs = []
    for prog in sorted(set().union(*sides.values())):
        listed = [sides[s][prog][1] for s in sides if prog in sides[s]]
        if all(listed):
            for n in sorted(set().union(*listed)):
                if wanted is None or wanted.search(prog + "/" + n):
                    jobs.append((prog, n))
        elif wanted is None or wanted.search(prog):
            jobs.append((prog, None))
    return jobs


def fail(failures, rounds):
    for failure in failures:
        print(failure_message(failure, rounds), file=sys.stderr)
    print("No comparison is made while a side fails to run.", file=sys.stderr)
    sys.exit(1)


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
    ap.add_argument("--base-build", default="", help="compiler and flags of the base build")
    ap.add_argument("--new-build", default="", help="compiler and flags of the working tree's build")
    a = ap.parse_args()
    wanted = re.compile(a.filter) if a.filter else None
    sides, unlisted = list_sides({"base": a.base_bin, "new": a.new_bin})
    # A program one side could not list is judged by the names the other side gives.
    jobs = jobs_of(sides, wanted)
    unlisted = [f for f in unlisted
                if wanted is None or wanted.search(f.program) or any(prog == f.program for prog, _ in jobs)]
    if unlisted:
        fail(unlisted, a.rounds)

    def run(prog, bench, side):
        path = sides[side][prog][0]
        return (run_google(path, bench, a.cpu, a.min_time) if bench is not None
                else run_plain(path, a.cpu, a.scale_args.split()))

    if not jobs:
        print("No benchmark to compare" + (f" matches {a.filter!r}" if a.filter else "") + ".", file=sys.stderr)
        sys.exit(1)
    listed = {side: {prog: names for prog, (_, names) in progs.items()} for side, progs in sides.items()}
    results, failures = measure(jobs, listed, a.rounds, run)
    if failures:
        fail(failures, a.rounds)

    print(f"\nMedians of {a.rounds} alternating runs on core {a.cpu}, with the lowest and highest round of each side;")
    print(f"base = {a.base_label}, new = working tree.")
    for label, info in (("base", a.base_build), ("new", a.new_build)):
        if info:
            print(f"{label} built with {info}")
    if a.base_build != a.new_build:
        print("The two sides were built with different compilers or flags: their ratio measures those too.")
    print("ratio = how many times better new is (faster, or less memory): above 1 better, below 1 worse;")
    print(f"'<< WORSE' marks a figure at least {round((WORSE_LIMIT - 1) * 100)} % worse than the base, and only when every")
    print("round of new is worse than every round of base (the two spreads do not overlap).\n")
    rows = [("program", "benchmark", "unit", "base", "base spread", "new", "new spread", "ratio", "")]
    only = []
    for (prog, key), e in results.items():  # in the order of the first round
        if not e["base"] or not e["new"]:
            only.append((prog, key, "base" if e["base"] else "new"))
            continue
        c = compare(e["base"], e["new"], e["lower"])
        rows.append((prog, key, e["unit"], fmt(c.base_median), spread(e["base"]), fmt(c.new_median),
                     spread(e["new"]), f"{c.ratio:.2f}", "<< WORSE" if c.worse else ""))
    print(table(rows))
    for prog, key, side in only:
        print(f"only in {side}: {prog} {key}")


def measure(jobs, benchmarks, rounds, run):
    """Runs every job on each side alternately, round by round, and collects the figures:
    (program, figure) -> {"base": [...], "new": [...], "unit", "lower"}. benchmarks maps side
    -> program -> the names of its Google benchmarks; run(program, benchmark or None, side)
    gives a run's figures or raises RunFailed. A run that lacks a figure an earlier round of
    it gave has failed too. Stops after the first round with a failed run and returns the
    figures so far with the failures of that round."""
    results, failures, first_keys = {}, [], {}
    for r in range(rounds):
        order = ["base", "new"] if r % 2 == 0 else ["new", "base"]
        for prog, bench in jobs:
            for side in order:
                if prog not in benchmarks[side]:
                    continue
                if bench is not None and bench not in benchmarks[side][prog]:
                    continue
                try:
                    got = run(prog, bench, side)
                except RunFailed as failed:
                    failures.append(Failure(prog, bench, side, r + 1, str(failed)))
                    continue
                missing = sorted(set(first_keys.setdefault((prog, bench, side), list(got))) - set(got))
                if missing:
                    failures.append(Failure(prog, bench, side, r + 1, "no figure for " + ", ".join(missing)))
                for key, (value, unit, lower) in got.items():
                    entry = results.setdefault((prog, key), {"base": [], "new": [], "unit": unit, "lower": lower})
                    entry[side].append(value)
        print(f"round {r + 1} of {rounds} done", file=sys.stderr, flush=True)
        if failures:
            break
    return results, failures


def failure_message(failure, rounds):
    what = failure.program + (" " + failure.benchmark if failure.benchmark else "")
    when = f"in round {failure.round} of {rounds}" if failure.round else "listing its benchmarks"
    return f"{what} failed on the {failure.side} side {when}: {failure.reason}"


Comparison = collections.namedtuple("Comparison", "base_median new_median ratio worse")


def compare(base, new, lower_is_better):
    """Medians, their ratio (above 1: new better) and whether new is marked worse: only when
    its spread lies wholly beyond the base's and the medians differ by WORSE_LIMIT or more."""
    b, n = statistics.median(base), statistics.median(new)
    ratio = (b / n if lower_is_better else n / b) if b > 0 and n > 0 else float("nan")
    apart = min(new) > max(base) if lower_is_better else max(new) < min(base)
    return Comparison(b, n, ratio, apart and ratio <= 1 / WORSE_LIMIT)


def spread(values):
    return fmt(min(values)) + " .. " + fmt(max(values))


def table(rows):
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    return "\n".join("  ".join(c.ljust(w) if i < 3 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))).rstrip()
                     for r in rows)


def fmt(v):
    if v >= 1e6:
        return f"{v / 1e6:.3f} M"
    if v >= 1e4:
        return f"{v / 1e3:.1f} k"
    return f"{v:.2f}"


if __name__ == "__main__":
    main()
