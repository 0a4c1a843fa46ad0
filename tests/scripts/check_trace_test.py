"""scripts/check-trace: a campaign trace that holds every pair passes; each kind of gap or
misplaced tutorial is named and fails the run."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-trace")


def level(n, *inner, stars=3, coins=None):
    coins = 10 + 2 * n + 5 * stars if coins is None else coins
    return ([{"event": "progression", "status": "start", "name": str(n)}] + list(inner) +
            [{"event": "progression", "status": "complete", "name": str(n)},
             {"event": "level", "status": "complete", "level": n, "stars": stars, "coins": coins}])


def op(kind, n, status, seconds=0):
    return {"event": "operation", "status": status, "kind": kind, "level": n, "seconds": seconds}


def tutorial(name, status, seconds=0):
    return {"event": "tutorial", "status": status, "name": name, "seconds": seconds}


# Two levels: the loop tutorial on the first, the tweezers' window when they first run.
GOOD = (level(1, tutorial("Loop", "begin"), op("ScalpelOperation", 1, "start"), op("ScalpelOperation", 1, "complete", 2),
              tutorial("Loop", "complete", 5)) +
        level(2, op("TweezersOperation", 2, "start"), tutorial("TweezersTutorial", "begin"),
              tutorial("TweezersTutorial", "complete", 1.2), op("TweezersOperation", 2, "complete", 6)))
OPTIONS = ["--levels", "2", "--tutorial", "Loop@1", "--first-time", "TweezersOperation=TweezersTutorial"]


class CheckTraceTest(unittest.TestCase):
    def run_on(self, events, options=OPTIONS):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "analytics.jsonl")
            with open(path, "w", encoding="utf-8") as f:
                for e in events:
                    f.write(json.dumps(e) + "\n")
            return subprocess.run([sys.executable, SCRIPT, path] + options, capture_output=True, text=True)

    def test_a_complete_trace_passes(self):
        result = self.run_on(GOOD)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_gap_is_named(self):
        without = lambda pred: [e for e in GOOD if not pred(e)]
        cases = {
            "never completed": without(lambda e: e.get("kind") == "TweezersOperation" and e["status"] == "complete"),
            "level 1 has no operation": without(lambda e: e.get("kind") == "ScalpelOperation"),
            "open 0.3 s": [dict(e, seconds=0.3) if e.get("name") == "TweezersTutorial" and e["status"] == "complete"
                           else e for e in GOOD],
            "Loop began in levels []": without(lambda e: e.get("name") == "Loop"),
            "TweezersTutorial began in levels []": without(lambda e: e.get("name") == "TweezersTutorial"),
            "levels completed [1]": GOOD[:7],
            "level 2 has no level complete line": without(lambda e: e.get("event") == "level" and e["level"] == 2),
            "rated 0 stars": [dict(e, stars=0) if e.get("event") == "level" and e["level"] == 1 else e for e in GOOD],
            "level 1 paid 0 coins": [dict(e, coins=0) if e.get("event") == "level" and e["level"] == 1 else e
                                     for e in GOOD],
            "no more than level 1's": [dict(e, coins=5) if e.get("event") == "level" and e["level"] == 2 else e
                                       for e in GOOD],
            "says level 3": [dict(e, level=3) if e.get("kind") == "ScalpelOperation" else e for e in GOOD],
        }
        for fault, events in cases.items():
            with self.subTest(fault):
                result = self.run_on(events)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(fault, result.stdout)

    def test_levels_rated_differently_may_pay_less(self):
        # a one-star level after a three-star one pays less; only levels rated alike must grow
        events = GOOD[:7] + level(2, op("TweezersOperation", 2, "start"), tutorial("TweezersTutorial", "begin"),
                                  tutorial("TweezersTutorial", "complete", 1.2), op("TweezersOperation", 2, "complete", 6),
                                  stars=1)
        result = self.run_on(events)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_first_time_window_that_comes_back_fails(self):
        again = GOOD + level(3, op("TweezersOperation", 3, "start"), tutorial("TweezersTutorial", "begin"),
                             tutorial("TweezersTutorial", "complete", 1), op("TweezersOperation", 3, "complete", 4))
        result = self.run_on(again, ["--first-time", "TweezersOperation=TweezersTutorial"])
        self.assertEqual(result.returncode, 1)
        self.assertIn("began in levels [2, 3]", result.stdout)


if __name__ == "__main__":
    unittest.main()
