#!/usr/bin/env python3
"""The benchmark comparison's verdicts and figures, on fixed figures."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import bench_compare  # noqa: E402


class Verdict(unittest.TestCase):
    # (case, base rounds, new rounds, lower is better, marked worse)
    CASES = [
        # The same code on a busy machine: medians 20 % apart, spreads overlapping.
        ("same code, rates", [100, 79, 129], [80, 88, 120], False, False),
        ("same code, times", [10.0, 12.9, 7.9], [12.0, 9.0, 13.0], True, False),
        ("same code, one round each", [100], [100], False, False),
        ("spreads touch", [100, 104, 110], [80, 85, 100], False, False),
        # Every round of the working tree beyond every round of the base.
        ("real loss, rates", [100, 98, 103], [80, 83, 79], False, True),
        ("real loss, times", [10.0, 10.4, 9.8], [12.0, 11.8, 12.5], True, True),
        # Apart, but by less than the limit.
        ("small steady loss", [100, 101, 100.5], [96, 95, 96.5], False, False),
        ("real gain", [80, 83, 79], [100, 98, 103], False, False),
    ]

    def test_cases(self):
        for name, base, new, lower, worse in self.CASES:
            with self.subTest(name):
                self.assertEqual(bench_compare.compare(base, new, lower).worse, worse)

    def test_ratio_is_above_one_when_new_is_better(self):
        self.assertAlmostEqual(bench_compare.compare([10, 10, 10], [5, 5, 5], True).ratio, 2.0)
        self.assertAlmostEqual(bench_compare.compare([10, 10, 10], [5, 5, 5], False).ratio, 0.5)


class Figures(unittest.TestCase):
    def test_compared_counter_is_a_figure_of_its_own(self):
        report = {"benchmarks": [{"name": "BM_DecodeLiveRecordsStored", "run_type": "iteration", "cpu_time": 5.0,
                                  "time_unit": "ms", "items_per_second": 2.5e6, "records/s": 2.5e6,
                                  "x hex pass": 1.4}]}
        self.assertEqual(bench_compare.figures_of_report(report, "BM_DecodeLiveRecordsStored"), {
            "BM_DecodeLiveRecordsStored": (2.5e6, "items/s", False),
            "BM_DecodeLiveRecordsStored / x hex pass": (1.4, "ratio", True),
        })

    def test_time_without_a_rate_and_aggregates_skipped(self):
        report = {"benchmarks": [{"name": "BM_Load_mean", "run_type": "aggregate", "cpu_time": 1.0},
                                 {"name": "BM_Load", "run_type": "iteration", "cpu_time": 3.0, "time_unit": "us",
                                  "MB": 0.5}]}
        self.assertEqual(bench_compare.figures_of_report(report, "BM_Load"), {"BM_Load": (3.0, "us cpu", True)})

    def test_a_benchmark_that_stopped_with_an_error_gives_no_figure(self):
        # As the library reports a SkipWithError: times of 0, which would read as a figure.
        report = {"benchmarks": [{"name": "BM_Load", "run_type": "iteration", "error_occurred": True,
                                  "error_message": "load failed", "iterations": 1, "real_time": 0.0,
                                  "cpu_time": 0.0, "time_unit": "ns"}]}
        with self.assertRaisesRegex(bench_compare.RunFailed, "^the benchmark stopped with an error: load failed$"):
            bench_compare.figures_of_report(report, "BM_Load")


class FailedRuns(unittest.TestCase):
    DECODER, SCALE = ("bench_log_decoder", "BM_Decode"), ("bench_log_window_scale", None)
    LISTED = {side: {"bench_log_decoder": ["BM_Decode"], "bench_log_window_scale": []} for side in ("base", "new")}
    REFUSED = "exit status 1: unrecognized command-line flag"

    def measure(self, fails, rounds=3):
        """Runs both jobs with scripted outcomes: fails maps (job, side, round) to the reason
        its run fails, or to a set of figures it lacks."""
        calls = {}

        def run(prog, bench, side):
            rnd = calls[(prog, side)] = calls.get((prog, side), 0) + 1
            outcome = fails.get(((prog, bench), side, rnd))
            if isinstance(outcome, str):
                raise bench_compare.RunFailed(outcome)
            keys = {bench} if bench else {"reopen", "live"}
            return {key: (10.0, "ms", True) for key in keys - (outcome or set())}

        return bench_compare.measure([self.DECODER, self.SCALE], self.LISTED, rounds, run)

    def test_a_failed_run_ends_the_measuring_after_its_round_and_is_named(self):
        # (case, failing runs, the failures named, rounds measured)
        cases = [
            ("new fails in round 2", {(self.DECODER, "new", 2): self.REFUSED},
             ["bench_log_decoder BM_Decode failed on the new side in round 2 of 3: " + self.REFUSED], 2),
            ("base of a plain program fails in round 1", {(self.SCALE, "base", 1): "killed by signal 11"},
             ["bench_log_window_scale failed on the base side in round 1 of 3: killed by signal 11"], 1),
            ("both sides fail in the last round",
             {(self.DECODER, "base", 3): self.REFUSED, (self.DECODER, "new", 3): self.REFUSED},
             ["bench_log_decoder BM_Decode failed on the base side in round 3 of 3: " + self.REFUSED,
              "bench_log_decoder BM_Decode failed on the new side in round 3 of 3: " + self.REFUSED], 3),
            ("a figure an earlier round gave is missing", {(self.SCALE, "new", 2): {"live"}},
             ["bench_log_window_scale failed on the new side in round 2 of 3: no figure for live"], 2),
        ]
        for name, fails, named, rounds in cases:
            with self.subTest(name):
                results, failures = self.measure(fails)
                self.assertEqual([bench_compare.failure_message(f, 3) for f in failures], named)
                self.assertEqual(max(len(e[side]) for e in results.values() for side in ("base", "new")), rounds)

    def test_every_round_of_each_side_is_kept_when_none_fails(self):
        results, failures = self.measure({})
        self.assertEqual(failures, [])
        self.assertEqual({key: (len(e["base"]), len(e["new"])) for key, e in results.items()}, {
            ("bench_log_decoder", "BM_Decode"): (3, 3),
            ("bench_log_window_scale", "reopen"): (3, 3),
            ("bench_log_window_scale", "live"): (3, 3),
        })


# A Google benchmark program with one benchmark; REFUSE names an option it refuses,
# LATE_FAIL the status it exits with after printing its report, UNLISTED what it says on
# failing to list its benchmarks, ERROR the error its benchmark stops with.
FAKE_PROGRAM = """#!/bin/sh
@SETTINGS@
for arg in "$@"; do
  if [ "$arg" = --benchmark_list_tests=true ]; then
    [ -n "$UNLISTED" ] && { echo "$UNLISTED" >&2; exit 1; }
    echo BM_A; exit 0
  fi
  if [ -n "$REFUSE" ] && [ "${arg%%=*}" = "$REFUSE" ]; then
    echo "ERROR: unrecognized command-line flag: $arg" >&2; exit 1
  fi
done
if [ -n "$ERROR" ]; then
  echo '{"benchmarks": [{"name": "BM_A", "run_type": "iteration", "error_occurred": true,'
  echo '  "error_message": "'"$ERROR"'", "iterations": 1, "cpu_time": 0, "time_unit": "ns"}]}'
  exit 0
fi
echo '{"benchmarks": [{"name": "BM_A", "run_type": "iteration", "cpu_time": 2.0, "time_unit": "ns"}]}'
exit ${LATE_FAIL:-0}
"""


def fake(settings=""):
    return FAKE_PROGRAM.replace("@SETTINGS@", settings)


class WholeComparison(unittest.TestCase):
    """The script run on two folders of stand-in benchmark programs."""

    def compare_sides(self, base_program, new_program):
        """Each side's bench_fake is the program text given, or missing for None."""
        with tempfile.TemporaryDirectory() as folder:
            for side, program in (("base", base_program), ("new", new_program)):
                os.mkdir(os.path.join(folder, side))
                if program is None:
                    continue
                path = os.path.join(folder, side, "bench_fake")
                with open(path, "w") as f:
                    f.write(program)
                os.chmod(path, 0o755)
            script = os.path.join(os.path.dirname(os.path.abspath(bench_compare.__file__)), "bench_compare.py")
            return subprocess.run([sys.executable, script, os.path.join(folder, "base"), os.path.join(folder, "new"),
                                   "--rounds", "2", "--cpu", "0", "--min-time", "0.1"], capture_output=True, text=True)

    def compare_with_one_side(self, side, program):
        """The comparison with program on side and a working fake on the other."""
        return self.compare_sides(program, fake()) if side == "base" else self.compare_sides(fake(), program)

    def assert_failed_naming_only(self, out, side, message):
        self.assertEqual(out.returncode, 1, out.stdout)
        self.assertIn(message, out.stderr)
        other = "new" if side == "base" else "base"
        self.assertNotIn(f"on the {other} side", out.stderr)
        self.assertNotIn("ratio", out.stdout)

    def test_a_side_that_refuses_an_option_fails_the_comparison(self):
        out = self.compare_sides(fake(), fake("REFUSE=--benchmark_min_time"))
        self.assertEqual(out.returncode, 1)
        self.assertIn("bench_fake BM_A failed on the new side in round 1 of 2: exit status 1: "
                      "ERROR: unrecognized command-line flag: --benchmark_min_time=0.1", out.stderr)
        self.assertNotIn("ratio", out.stdout)

    def test_a_program_failing_after_its_report_is_still_compared(self):
        out = self.compare_sides(fake("LATE_FAIL=3"), fake())
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertRegex(out.stdout, r"bench_fake\s+BM_A\s+ns cpu\s+2\.00")

    def test_a_benchmark_stopping_with_an_error_fails_the_comparison_on_its_side(self):
        for side in ("base", "new"):
            with self.subTest(side):
                out = self.compare_with_one_side(side, fake("ERROR='load failed'"))
                self.assert_failed_naming_only(out, side, f"bench_fake BM_A failed on the {side} side in round 1 of 2: "
                                                          "the benchmark stopped with an error: load failed")

    def test_a_side_that_cannot_list_its_benchmarks_is_named_alone_before_any_run(self):
        # (case, program, what the failure says)
        cases = [
            ("the listing fails", fake("UNLISTED='cannot open comps.txt'"), "exit status 1: cannot open comps.txt"),
            ("the program cannot be started", "#!/nonexistent/sh\n", "cannot be started: No such file or directory"),
        ]
        for name, program, reason in cases:
            for side in ("base", "new"):
                with self.subTest(name, side=side):
                    out = self.compare_with_one_side(side, program)
                    self.assert_failed_naming_only(
                        out, side, f"bench_fake failed on the {side} side listing its benchmarks: {reason}")
                    self.assertNotIn("round", out.stderr)

    def test_a_program_the_base_lacks_is_no_failure(self):
        out = self.compare_sides(None, fake())
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertIn("only in new: bench_fake BM_A", out.stdout)


if __name__ == "__main__":
    unittest.main()
