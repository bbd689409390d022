"""Skipped tests are reported as skipped, with their reasons. suite_runner.py, which CTest
runs every Python suite with, tells a suite that checked nothing because it skipped apart
from one that passed; tests/tools/skip_summary.py lists after a CTest run what skipped and
why, from CTest's JUnit report."""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(HERE, "suite_runner.py")
SUMMARY = os.path.join(HERE, "..", "tools", "skip_summary.py")

MODULES = {
    "passes": """
        class A(unittest.TestCase):
            def test_a(self): pass
        """,
    "some_skip": """
        class A(unittest.TestCase):
            def test_a(self): pass
            def test_b(self): self.skipTest("only as root")
        """,
    "class_skips_in_set_up": """
        class A(unittest.TestCase):
            @classmethod
            def setUpClass(cls): raise unittest.SkipTest("no X server")
            def test_a(self): pass
            def test_b(self): pass
        """,
    "decorated_class_skips": """
        @unittest.skipUnless(False, "needs tmux")
        class A(unittest.TestCase):
            def test_a(self): pass
            def test_b(self): pass
        """,
    "module_skips_in_set_up": """
        def setUpModule(): raise unittest.SkipTest("kitty is not installed")
        class A(unittest.TestCase):
            def test_a(self): pass
        """,
    "module_skips_on_import": """
        raise unittest.SkipTest("TARV_BUILD_DIR is not set")
        """,
    "one_class_skips_one_passes": """
        class A(unittest.TestCase):
            @classmethod
            def setUpClass(cls): raise unittest.SkipTest("no X server")
            def test_a(self): pass
        class B(unittest.TestCase):
            def test_b(self): pass
        """,
    "every_subtest_skips": """
        class A(unittest.TestCase):
            def test_a(self):
                for key in ("ctrl+c", "Pause"):
                    with self.subTest(key):
                        self.skipTest("kitty is not installed")
        """,
    "one_subtest_passes": """
        class A(unittest.TestCase):
            def test_a(self):
                for key in ("ctrl+c", "Pause"):
                    with self.subTest(key):
                        if key == "Pause":
                            self.skipTest("no Pause key here")
        """,
    "skips_and_fails": """
        class A(unittest.TestCase):
            def test_a(self): self.skipTest("no kitty")
            def test_b(self): self.fail("broken")
        """,
    "holds_no_test": """
        x = 1
        """,
}


class SuiteRunnerTest(unittest.TestCase):
    def test_exit_status_and_reasons(self):
        # (module, exit status, "Skipped:" lines, why)
        cases = [
            ("passes", 0, [], "a plain pass"),
            ("some_skip", 0, [], "something was checked: a pass, its skip in the report"),
            ("class_skips_in_set_up", 77, ["no X server"], "the class's set-up skips all its tests"),
            ("decorated_class_skips", 77, ["needs tmux"], "every test skipped, one reason once"),
            ("module_skips_in_set_up", 77, ["kitty is not installed"], "the module's set-up skips"),
            ("module_skips_on_import", 77, ["TARV_BUILD_DIR is not set"], "the import itself skips"),
            ("one_class_skips_one_passes", 0, [], "the other class checked something"),
            ("every_subtest_skips", 77, ["kitty is not installed"], "a test whose subtests all skip"),
            ("one_subtest_passes", 0, [], "one subtest checked something"),
            ("skips_and_fails", 1, [], "a failure wins over a skip"),
            ("holds_no_test", 1, [], "an empty suite checks nothing and is no skip"),
        ]
        with tempfile.TemporaryDirectory(prefix="tarv-runner-") as directory:
            for name, source in MODULES.items():
                with open(os.path.join(directory, name + ".py"), "w", encoding="utf-8") as f:
                    f.write("import unittest\n" + textwrap.dedent(source))
            for module, status, reasons, why in cases:
                with self.subTest(why, module=module):
                    done = subprocess.run([sys.executable, RUNNER, module], cwd=directory,
                                          capture_output=True, text=True, timeout=60,
                                          env=dict(os.environ, PYTHONPATH=directory,
                                                   PYTHONDONTWRITEBYTECODE="1"))
                    self.assertEqual(done.returncode, status, done.stderr)
                    said = [line[len("Skipped: "):] for line in done.stderr.splitlines()
                            if line.startswith("Skipped: ")]
                    self.assertEqual(said, reasons, done.stderr)


# A CTest project whose tests print what a skipping GoogleTest case, a skipping Python suite
# and a passing suite with one skipped test print, with the skip properties the tests have.
CTEST_PROJECT = r"""
cmake_minimum_required(VERSION 3.25)
project(skips NONE)
enable_testing()
add_test(NAME unit.Save.GivesTheFileToAnotherUser
         COMMAND printf "[ RUN      ] Save.Gives\nsave_test.cpp:75: Skipped\nonly root may give a file away\n\n[  SKIPPED ] Save.Gives (0 ms)\n")
set_tests_properties(unit.Save.GivesTheFileToAnotherUser PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME e2e.test_kitty COMMAND sh -c "echo 'test_a (m.A.test_a) ... skipped' >&2; echo 'Skipped: kitty is not installed' >&2; exit 77")
set_tests_properties(e2e.test_kitty PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME e2e.test_install COMMAND sh -c "echo \"test_b (m.B.test_b) ... skipped 'lintian is missing'\" >&2; echo OK >&2")
set_tests_properties(e2e.test_install PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME e2e.test_plain COMMAND sh -c "echo OK")
"""


@unittest.skipUnless(shutil.which("cmake") and shutil.which("ctest"), "needs cmake")
class SkipSummaryTest(unittest.TestCase):
    def test_lists_skipped_tests_and_skips_inside_passing_suites(self):
        with tempfile.TemporaryDirectory(prefix="tarv-skips-") as directory:
            source, build = os.path.join(directory, "src"), os.path.join(directory, "build")
            os.mkdir(source)
            with open(os.path.join(source, "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write(CTEST_PROJECT)
            subprocess.run(["cmake", "-S", source, "-B", build], check=True, capture_output=True, timeout=120)
            ran = subprocess.run(["ctest", "--output-junit", "results.xml"], cwd=build,
                                 capture_output=True, text=True, timeout=120)
            self.assertEqual(ran.returncode, 0, ran.stdout)
            self.assertEqual(ran.stdout.count("***Skipped"), 2, ran.stdout)
            done = subprocess.run([sys.executable, SUMMARY, os.path.join(build, "results.xml")],
                                  capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.strip("\n").split("\n"), [
            "Skipped tests, and why:",
            "  unit.Save.GivesTheFileToAnotherUser: only root may give a file away",
            "  e2e.test_kitty: kitty is not installed",
            "",
            "Skipped inside suites that passed:",
            "  e2e.test_install: test_b: lintian is missing",
        ])

    def test_says_nothing_when_nothing_skipped(self):
        with tempfile.NamedTemporaryFile("w", suffix=".xml", encoding="utf-8") as f:
            f.write('<testsuite><testcase name="e2e.test_plain" status="run">'
                    '<system-out>OK</system-out></testcase></testsuite>')
            f.flush()
            done = subprocess.run([sys.executable, SUMMARY, f.name], capture_output=True, text=True, timeout=60)
        self.assertEqual((done.returncode, done.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
