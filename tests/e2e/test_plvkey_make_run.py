"""scripts/run-tarv, which `make run` calls: tarv starts in run/ of the checkout on a working
key file. Run from a copy of the script in a temporary "checkout", so the real run/ is never
touched, in a real terminal (tmux) with the built binaries of TARV_BUILD_DIR.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DEFAULT_LAYOUT = (b"2,1\r\n5,2\r\n5,4\r\n3,64\r\n2,2\r\n3,128\r\n3,32\r\n5,8\r\n0,0\r\n"
                  b"9,64\r\n9,4\r\n9,8\r\n7,32\r\n7,4\r\n7,16\r\n7,8\r\n9,16\r\n")
USER_FILE = b"1,2\r\n" * 8 + b"5,5\r\n" + b"3,4\r\n" * 8


class Pane:
    """One 80x25 tmux pane on a private server whose socket lives in `directory`."""

    def __init__(self, directory):
        self.tmux = ["tmux", "-S", os.path.join(directory, "tmux.sock")]

    def _run(self, *args):
        return subprocess.run(self.tmux + list(args), capture_output=True, timeout=30, check=False)

    def start(self, command):
        env_command = "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=screen " + command
        self._run("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25")
        self._run("set", "-g", "remain-on-exit", "on")
        self._run("respawn-pane", "-k", "-t", "t", env_command)

    def text(self):
        return self._run("capture-pane", "-p", "-t", "t").stdout.decode("utf-8", "replace")

    def send(self, key):
        self._run("send-keys", "-t", "t", key)

    def dead(self):
        """(dead, exit status or minus the signal's number); the status is None until known."""
        out = self._run("display", "-p", "-t", "t",
                        "#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}|#{pid}").stdout.decode().strip().split("|")
        if len(out) < 4 or out[0] != "1":
            return False, None
        if out[1]:
            return True, int(out[1])
        if out[2]:
            return True, -int(out[2])
        # Debian's tmux can lose the SIGCHLD of a pane whose terminal closes while its
        # utempter helper runs, leaving the exit unreaped: another SIGCHLD to this test's
        # own server makes it look again.
        os.kill(int(out[3]), signal.SIGCHLD)
        return True, None

    def wait_for(self, condition, what, seconds=15):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}; the pane shows:\n{self.text()}")

    def close(self):
        self._run("kill-server")


class RunScriptTest(unittest.TestCase):
    def setUp(self):
        build = os.environ.get("TARV_BUILD_DIR")
        if not build:
            self.skipTest("TARV_BUILD_DIR is not set (CTest sets it)")
        self.build = os.path.abspath(build)
        self.tmp = tempfile.TemporaryDirectory(prefix="tarv-run-")
        self.checkout = self.tmp.name
        os.mkdir(os.path.join(self.checkout, "scripts"))
        self.script = os.path.join(self.checkout, "scripts", "run-tarv")
        shutil.copy2(os.path.join(SOURCE_DIR, "scripts", "run-tarv"), self.script)
        self.key_file = os.path.join(self.checkout, "run", "plv_key.dat")
        self.pane = Pane(self.checkout)

    def tearDown(self):
        self.pane.close()
        self.tmp.cleanup()

    def start_and_quit(self):
        self.pane.start(f"sh {self.script} {self.build}")
        self.pane.wait_for(lambda: "1.save" in self.pane.text() and "１Ｐ" in self.pane.text(),
                           "the selection screen")
        self.pane.send("F2")
        self.pane.wait_for(lambda: self.pane.dead()[1] is not None, "tarv to end")
        self.assertEqual(self.pane.dead(), (True, 0))
        self.assertIn("end program", self.pane.text())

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
        self.pane.start(f"sh {self.script}")  # make run's default: build/
        self.pane.wait_for(lambda: "1.save" in self.pane.text(), "the selection screen")
        self.pane.send("F2")
        self.pane.wait_for(lambda: self.pane.dead()[1] is not None, "tarv to end")
        self.assertEqual(self.read_key_file(), DEFAULT_LAYOUT)


if __name__ == "__main__":
    unittest.main()
