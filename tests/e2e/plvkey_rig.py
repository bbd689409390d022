"""plvkey, the built binary (TARV_BUILD_DIR/plvkey), run in a temporary directory of its
own: PlvkeyTestCase gives each test that directory, the key file's path in it, and
plvkey run there in a locale of the test's choosing.
"""

import os
import subprocess
import tempfile
import unittest

from rig_common import KEY_FILE, build_directory


def plvkey_binary():
    path = os.path.join(build_directory(), "plvkey")
    if not os.access(path, os.X_OK):
        raise AssertionError(f"no plvkey binary at {path}")
    return path


class PlvkeyTestCase(unittest.TestCase):
    def setUp(self):
        self.binary = plvkey_binary()
        self.tmp = tempfile.TemporaryDirectory(prefix="plvkey-e2e-")
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name=KEY_FILE):
        return os.path.join(self.dir, name)

    def write(self, data, name=KEY_FILE):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def read(self, name=KEY_FILE):
        with open(self.path(name), "rb") as f:
            return f.read()

    def run_plvkey(self, *args, locale="C"):
        env = dict(os.environ, LANG=locale, LC_ALL=locale)
        return subprocess.run([self.binary, *args], cwd=self.dir, env=env, capture_output=True,
                              timeout=30, check=False)
