# SPDX-License-Identifier: GPL-3.0-or-later
"""The table's verdicts and the click positions: python3 -m unittest tools/perf/test_table.py"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import clicks  # noqa: E402
import procs  # noqa: E402
from table import Row  # noqa: E402


class Verdicts(unittest.TestCase):
    def test_budget_kinds(self):
        cases = [  # value, budget, kind, floor, verdict
            (1.24, 1.25, "ratio", 1.0, "ok"), (1.26, 1.25, "ratio", 1.0, "MISSED"),
            (60, 10, "within", 50, "ok"), (61, 10, "within", 50, "MISSED"),
            (1.0, 1, "atmost", None, "ok"), (1.1, 1, "atmost", None, "MISSED"),
            (8.0, 8, "below", None, "MISSED"), (7.9, 8, "below", None, "ok"),
            (5.0, 1.25, "ratio", None, "NOT MEASURED"),  # a ratio without its floor proves nothing
            (None, 8, "below", None, "NOT MEASURED"),
        ]
        for value, budget, kind, floor, verdict in cases:
            with self.subTest(value=value, kind=kind):
                self.assertEqual(Row("r", value, "ms", budget, kind, floor).verdict(), verdict)

    def test_only_a_missing_browser_build_passes_unmeasured(self):
        self.assertFalse(Row("web", None, "s", 3, note="not built").failed())
        self.assertTrue(Row("web", None, "s", 3, note="no chromium").failed())


class Positions(unittest.TestCase):
    def test_centre_adds_the_parents_offsets(self):
        # TitleLanguageENG01 sits at 148,0 in TitleLanguages01, itself at 24,1580 in a rect-less parent.
        self.assertEqual(clicks.centre("TitleScene", "TitleLanguageENG01"), (24 + 148 + 70, 1580 + 55))

    def test_unknown_object_is_named(self):
        with self.assertRaisesRegex(KeyError, "NoSuchButton"):
            clicks.centre("TitleScene", "NoSuchButton")


class Maps(unittest.TestCase):
    def test_counts_shared_objects_of_this_process(self):
        n = procs.mapped_libraries(os.getpid())
        self.assertGreater(n, 0)  # at least libc and the interpreter's own
        self.assertIsNotNone(procs.SHARED_OBJECT.search("/usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0.2600.0"))
        self.assertIsNone(procs.SHARED_OBJECT.search("/usr/share/fonts/DejaVuSans.ttf"))


if __name__ == "__main__":
    unittest.main()
