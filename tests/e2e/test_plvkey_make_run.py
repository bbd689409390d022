"""scripts/run-tarv, which `make run` calls: tarv starts in run/ of the checkout on a working
key file. Run from a copy of the script in a temporary "checkout", so the real run/ is never
touched, in a real terminal (the tmux rig's pane) with the built binaries of TARV_BUILD_DIR.
"""

import os
import shutil
import unittest

from rig_common import build_directory, shell_quote
from tarv_rig import TarvRig

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DEFAULT_LAYOUT = (b"2,1\r\n5,2\r\n5,4\r\n3,64\r\n2,2\r\n3,128\r\n3,32\r\n5,8\r\n0,0\r\n"
                  b"9,64\r\n9,4\r\n9,8\r\n7,32\r\n7,4\r\n7,16\r\n7,8\r\n9,16\r\n")
USER_FILE = b"1,2\r\n" * 8 + b"5,5\r\n" + b"3,4\r\n" * 8


class RunScriptTest(unittest.TestCase):
    def setUp(self):
        self.build = os.path.abspath(build_directory())
        # The rig's directory is the checkout; the pane runs the script with sh.
        self.rig = TarvRig(key_file=None, binary="sh")
        self.addCleanup(self.rig.close)
        self.checkout = self.rig.directory
        os.mkdir(os.path.join(self.checkout, "scripts"))
        self.script = os.path.join(self.checkout, "scripts", "run-tarv")
        shutil.copy2(os.path.join(SOURCE_DIR, "scripts", "run-tarv"), self.script)
        self.key_file = os.path.join(self.checkout, "run", "plv_key.dat")

    def text(self):
        return "\n".join(self.rig.text_rows())

    def start_and_quit(self):
        self.rig.start(after=f"{shell_quote(self.script)} {shell_quote(self.build)}")
        self.rig.wait_for(lambda: "1.save" in self.text() and "１Ｐ" in self.text(), 15, "the selection screen")
        self.rig.send("F2")
        self.assertEqual(self.rig.wait_exit(15), 0)
        self.assertIn("end program", self.text())

    def read_key_file(self):
        with open(self.key_file, "rb") as f:
            return f.read()

    def test_a_new_checkout_starts_on_the_default_layout(self):
        self.start_and_quit()
        self.assertEqual(self.read_key_file(), DEFAULT_LAYOUT, "run/plv_key.dat is plvkey's default")

    def test_a_users_key_file_is_used_and_never_touched(self):
        os.mkdir(os.path.dirname(self.key_file))
        with open(self.key_file, "wb") as f:
            f.write(USER_FILE)
        os.chmod(self.key_file, 0o600)
        before = os.stat(self.key_file)
        self.start_and_quit()
        self.assertEqual(self.read_key_file(), USER_FILE)
        after = os.stat(self.key_file)
        self.assertEqual((after.st_ino, after.st_mode, after.st_mtime_ns),
                         (before.st_ino, before.st_mode, before.st_mtime_ns))

    def test_a_relative_build_directory_is_taken_from_the_checkout(self):
        os.symlink(self.build, os.path.join(self.checkout, "build"))
        self.rig.start(after=shell_quote(self.script))  # make run's default: build/
        self.rig.wait_for(lambda: "1.save" in self.text(), 15, "the selection screen")
        self.rig.send("F2")
        self.rig.wait_exit(15)
        self.assertEqual(self.read_key_file(), DEFAULT_LAYOUT)


if __name__ == "__main__":
    unittest.main()
