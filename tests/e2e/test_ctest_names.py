"""Every CTest name reads as words and stays the same from run to run, so that one test can
be picked with `ctest -R` and a failure named in a report is found again.

A parameterised GoogleTest suite without a name generator numbers its cases (".../3"): the
numbers shift when a case is added, so they count as unreadable here. Name such a suite's
cases (tests/support/case_names.h names them from their descriptions).
"""

import json
import re
import subprocess
import unittest

from rig_common import build_directory

READABLE = re.compile(r"[A-Za-z0-9_.:/-]+")


def unreadable(name):
    """Why `name` is no readable, stable name, or None when it is one."""
    if not READABLE.fullmatch(name):
        return "holds a blank or a byte beyond letters, digits and _ . : / -"
    if re.search(r"/\d+(\.|/|$)", name):
        return "a case or suite known by its number"
    return None


class NameRuleTest(unittest.TestCase):
    def test_the_rule(self):
        # (name, readable, why the case is here)
        cases = [
            ("console.Console/ArgumentErrorTest.EndsTheProgramAndChangesNothing/Row0", True,
             "a named case, digits inside its name"),
            ("e2e.test_input_keys", True, "a Python suite"),
            ("keyfile.Boundaries/QuitDuringLoad.EndsTheLoadAtThatBoundary/3", False, "a numbered case"),
            ("keyfile.Typed/0.Reads", False, "a numbered typed suite"),
            ("console.Console/ArgumentErrorTest.Ends/Row0  # GetParam() = 48-byte object <01-00>", False,
             "a parameter's bytes in the name"),
            ("screens.Screen.Shows\u30ad\u30fc", False, "a byte beyond ASCII"),
        ]
        for name, readable, why in cases:
            with self.subTest(why):
                self.assertEqual(unreadable(name) is None, readable, name)


class BuildTreeNamesTest(unittest.TestCase):
    def test_every_registered_test_has_a_readable_name(self):
        listed = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_directory(),
                                capture_output=True, timeout=120, check=True)
        names = [test["name"] for test in json.loads(listed.stdout)["tests"]]
        self.assertIn("e2e.test_ctest_names", names, "the listing is this build's")
        self.assertTrue(any(name.startswith("platform.console.") for name in names),
                        "the unit tests are built and discovered")
        bad = [f"{name}: {unreadable(name)}" for name in names if unreadable(name)]
        self.assertEqual(bad, [], "\n".join(bad))


if __name__ == "__main__":
    unittest.main()
