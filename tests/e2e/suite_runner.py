"""Runs one test module for CTest: unittest's verbose report, then an exit status CTest
tells apart. 0: the tests passed (some may have skipped, each saying why in the report).
1: a test failed, or the module holds no test. SKIPPED (77, CTest's SKIP_RETURN_CODE):
every test skipped, so nothing was checked; the reasons close the report, one per line,
as "Skipped: <reason>".

    python3 suite_runner.py test_heldkeys_kitty
"""

import sys
import unittest

SKIPPED = 77


class _Result(unittest.TextTestResult):
    """Counts the tests that checked something: a test that passed, or one of whose subtests
    passed. A skip anywhere in a test ends it as no pass, so a test whose every subtest
    skipped checked nothing."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self._checked = set()

    @property
    def checked(self):
        return len(self._checked)

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is None:
            self._checked.add(test.id())

    def addSuccess(self, test):
        super().addSuccess(test)
        self._checked.add(test.id())

    def addExpectedFailure(self, test, err):
        super().addExpectedFailure(test, err)
        self._checked.add(test.id())


def run(module, stream=sys.stderr):
    """Runs `module` (a name to import); returns the exit status."""
    try:
        suite = unittest.defaultTestLoader.loadTestsFromName(module)
    except unittest.SkipTest as skip:
        print(f"Skipped: {skip}", file=stream)
        return SKIPPED
    result = unittest.TextTestRunner(stream=stream, verbosity=2, resultclass=_Result).run(suite)
    if not result.wasSuccessful():
        return 1
    if result.testsRun == 0 and not result.skipped:
        print(f"{module} holds no test", file=stream)
        return 1
    if result.checked == 0:
        for reason in dict.fromkeys(reason for _, reason in result.skipped):
            print(f"Skipped: {reason}", file=stream)
        return SKIPPED
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: suite_runner.py MODULE")
    sys.exit(run(sys.argv[1]))
