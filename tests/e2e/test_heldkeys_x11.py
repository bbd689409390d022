"""Held keys from the X server: the real tarv in xterm on a private Xvfb, keys injected with
xdotool, each capture checked in the key file F1 saves.

xterm reports no key releases, so what these captures store beyond the key itself (a key
held together with it) comes from the X server's keymap. So that each screen can be
waited for, tarv runs in a tmux pane inside the xterm (the status line off, so the pane is
80x25); the keys still go into xterm through X, and tmux passes their bytes on.

The X rig and the captures every terminal on X must get right are x_rig.py's.
"""

import subprocess
import unittest

from x_rig import ROW_CONFIRMATION, XCaptureCases, XServer, XtermTarv, wait_until


class XtermHeldKeysTest(XCaptureCases, unittest.TestCase):
    window_class = XtermTarv
    expected_source = "x11"

    def test_forcing_the_inferred_source_loses_the_second_key(self):
        # The same two keys with X not asked: only the key whose bytes came is sensed.
        window, keys = self.start_tarv({"TARV_HELD_KEYS": "inferred"})
        self.assertIn("held keys: using inferred", window.log())
        keys.press_and_keep("s")
        window.open_capture(keys, 0)
        keys.down("a")
        window.wait_row(1, ROW_CONFIRMATION, "the confirmation")
        keys.up("a")
        keys.up("s")
        window.acknowledge(keys)
        keys.tap("F1")
        self.assertEqual(window.wait_exit(), 0)
        self.assertEqual(window.key_file_lines()[0], "3,32")

    def test_a_display_that_goes_away_leaves_the_terminals_bytes(self):
        window, keys = self.start_tarv()
        self.assertIn("held keys: using x11", window.log())
        window.open_capture(keys, 0)
        # Keys through tmux now: the X server is about to go, taking xterm with it.
        socket = window.socket
        self.server.stop()
        subprocess.run(["tmux", "-S", socket, "send-keys", "a"], check=True)
        wait_until(lambda: any(ROW_CONFIRMATION in r for r in window.screen_rows()), "the confirmation")
        subprocess.run(["tmux", "-S", socket, "send-keys", "x"], check=True)
        window.wait_selection()
        subprocess.run(["tmux", "-S", socket, "send-keys", "F1"], check=True)
        wait_until(lambda: subprocess.run(["tmux", "-S", socket, "has-session"],
                                          capture_output=True).returncode != 0, "tarv to end")
        self.assertEqual(window.key_file_lines()[0], "3,32", "the capture went on without X")
        # The next test needs a display again.
        type(self).server = XServer()


if __name__ == "__main__":
    unittest.main()
