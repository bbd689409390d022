"""Configuring the checkout as a packager or a contributor does: the tool alone needs no test
or benchmark library; asking for tests or benchmarks without theirs stops with the package
to install. A library is taken away by CMake's CMAKE_DISABLE_FIND_PACKAGE_<name>, so the
machine's own libraries stay installed.
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NO_GTEST = "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"
NO_BENCHMARK = "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"


def configure(*args):
    """(exit status, output, the cache's BOOL entries) of a fresh configuration."""
    with tempfile.TemporaryDirectory(prefix="tarv-configure-") as build:
        done = subprocess.run(["cmake", "-S", SOURCE_DIR, "-B", build, "-G", "Ninja", *args],
                              capture_output=True, text=True, timeout=120, check=False)
        cache = {}
        cache_file = os.path.join(build, "CMakeCache.txt")
        if os.path.exists(cache_file):
            with open(cache_file, encoding="utf-8") as f:
                cache = dict(re.findall(r"^(\w+):BOOL=(\w+)$", f.read(), re.M))
        tests = None
        if done.returncode == 0:
            listed = subprocess.run(["ctest", "-N"], cwd=build, capture_output=True, text=True,
                                    timeout=60, check=False).stdout
            tests = int(re.search(r"Total Tests: (\d+)", listed).group(1))
    return done.returncode, done.stdout + done.stderr, cache, tests


@unittest.skipUnless(shutil.which("cmake") and shutil.which("ninja"), "needs cmake and ninja")
class ConfigurationTest(unittest.TestCase):
    def test_switches(self):
        # (arguments, configures, BUILD_TESTING, TARV_BUILD_BENCHMARKS, text in the output, why)
        cases = [
            ((NO_GTEST, NO_BENCHMARK), True, "OFF", "OFF", "the tests are not built",
             "without the test libraries the tool alone is configured, saying so"),
            ((NO_BENCHMARK,), True, "ON", "OFF", None,
             "with GoogleTest the tests are built; benchmarks only when asked for"),
            (("-DBUILD_TESTING=OFF", "-DTARV_BUILD_BENCHMARKS=OFF", NO_GTEST, NO_BENCHMARK), True,
             "OFF", "OFF", None, "both switches off: nothing of the tests is looked for"),
            (("-DBUILD_TESTING=ON", NO_GTEST), False, None, None, "libgtest-dev",
             "tests asked for without GoogleTest: stop, naming the package"),
            (("-DTARV_BUILD_BENCHMARKS=ON", NO_BENCHMARK), False, None, None, "libbenchmark-dev",
             "benchmarks asked for without Google Benchmark: stop, naming the package"),
        ]
        for args, configures, testing, benchmarks, text, why in cases:
            with self.subTest(why):
                status, output, cache, tests = configure(*args)
                self.assertEqual(status == 0, configures, output)
                if text:
                    self.assertIn(text, " ".join(output.split()))
                if configures:
                    self.assertEqual((cache.get("BUILD_TESTING"), cache.get("TARV_BUILD_BENCHMARKS")),
                                     (testing, benchmarks))
                    self.assertEqual(tests > 0, testing == "ON", f"{tests} tests registered")


if __name__ == "__main__":
    unittest.main()
