"""Keys typed into a real terminal (tmux) reach the capture screen as the PC-9801 keys
they play: each capture stores the key group and mask a PC-9801 would have sensed, and F1
writes them to the key file."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

TARV = os.environ.get("TARV", "")
LABEL_PROMPT = "登録したいキーを押してください"
CONFIRM = "登録します。"
MENU = "1.save"


class Tmux:
    def __init__(self, directory):
        self.socket = os.path.join(directory, "tmux.sock")

    def run(self, *args, check=True):
        return subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args],
                              check=check, capture_output=True, text=True, timeout=20)

    def screen(self):
        return self.run("capture-pane", "-p", "-t", "t").stdout

    def wait_for(self, text, seconds=10.0):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if text in self.screen():
                return
            time.sleep(0.05)
        raise AssertionError(f"{text!r} never appeared; the screen shows:\n{self.screen()}")

    def pane(self):
        return self.run("display", "-p", "-t", "t", "#{pane_dead} #{pane_dead_status}").stdout.split()


@unittest.skipUnless(shutil.which("tmux") and TARV, "needs tmux and TARV")
class CapturedKeys(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarv-input-e2e-")
        self.keyfile = os.path.join(self.dir, "plv_key.dat")
        with open(self.keyfile, "wb") as f:
            f.write(b"1,1\r\n" * 17)
        self.tmux = Tmux(self.dir)
        self.tmux.run("new-session", "-d", "-s", "t", "-x", "80", "-y", "25")
        self.tmux.run("set", "-g", "remain-on-exit", "on")
        self.tmux.run("respawn-pane", "-k", "-t", "t", f"cd {self.dir} && exec {TARV}")

    def tearDown(self):
        self.tmux.run("kill-server", check=False)
        shutil.rmtree(self.dir, ignore_errors=True)

    def capture(self, row, keys, literal=False):
        """Moves to 1P row `row`, captures the key tmux sends for `keys`, acknowledges."""
        self.tmux.wait_for(MENU)
        for _ in range(row - 1):
            self.tmux.run("send-keys", "-t", "t", "Down")
        self.tmux.run("send-keys", "-t", "t", "Enter")
        self.tmux.wait_for(LABEL_PROMPT)
        if literal:
            self.tmux.run("send-keys", "-t", "t", "-l", keys)
        else:
            self.tmux.run("send-keys", "-t", "t", keys)
        self.tmux.wait_for(CONFIRM)
        shown = self.tmux.screen()
        self.tmux.run("send-keys", "-t", "t", "Space")
        return shown

    def test_each_key_is_stored_as_the_pc98_key_it_plays(self):
        # (tmux key, group,mask stored, why)
        rows = [
            ("a", "3,32", "a letter alone: its own group and bit"),
            ("A", "14,1", "a capital holds SHIFT, whose group 14 is the highest"),
            ("Up", "7,4", "the cursor key's own position"),
            ("F1", "12,4", "f·1"),
            ("C-a", "14,16", "a control character holds CTRL"),
            ("M-x", "14,8", "ESC-prefixed Alt holds GRPH"),
            ("End", "7,128", "End plays HELP"),
            ("NPage", "6,64", "Page Down plays ROLL UP"),
        ]
        for row, (key, _, _) in enumerate(rows, start=1):
            shown = self.capture(row, key)
            if key == "a":
                self.assertIn("aです。", shown, "the key string of a is shown")
        self.tmux.wait_for(MENU)
        self.tmux.run("send-keys", "-t", "t", "F1")
        end = time.monotonic() + 10
        while self.tmux.pane()[0] != "1" and time.monotonic() < end:
            time.sleep(0.05)
        self.assertEqual(self.tmux.pane(), ["1", "0"], "F1 saves and ends with exit code 0")
        with open(self.keyfile, "rb") as f:
            lines = f.read().decode("ascii").split("\r\n")
        for number, (key, stored, why) in enumerate(rows, start=1):
            self.assertEqual(lines[number - 1], stored, f"1P row {number}, {key}: {why}")


if __name__ == "__main__":
    unittest.main()
