#!/usr/bin/env python3
"""The benchmark comparison's verdicts and figures, on fixed figures."""
import os
import sys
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


if __name__ == "__main__":
    unittest.main()
