"""Held keys from the kitty keyboard protocol: the real tarv in kitty on a private Xvfb
(software OpenGL), keys injected with xdotool, each capture checked in the key file F1
saves. kitty reports every press and release, the modifier keys alone included, so tarv
senses what is really held; the screen is read back with kitty's remote control.

The X rig and the captures every terminal on X must get right are x_rig.py's.
"""

import os
import subprocess
import unittest

from rig_common import DISTINCT_LINES as LINES
from x_rig import ROW_CONFIRMATION, TarvWindow, XCaptureCases, need

KITTY_CONFIG = """\
font_family DejaVu Sans Mono
initial_window_width 80c
initial_window_height 25c
remember_window_size no
update_check_interval 0
allow_remote_control yes
confirm_os_window_close 0
"""


class KittyTarv(TarvWindow):
    def start(self):
        need("kitty")
        config = os.path.join(self.directory, "kitty.conf")
        with open(config, "w") as f:
            f.write(KITTY_CONFIG)
        self.socket = "unix:" + os.path.join(self.directory, "kitty.sock")
        env = [f"{name}={value}" for name, value in self.tarv_env().items()]
        self.proc = subprocess.Popen(
            ["kitty", "--config", config, "--listen-on", self.socket, "--directory", self.directory,
             "env", *env, self.binary],
            env=self.server.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def screen_rows(self):
        result = subprocess.run(["kitty", "@", "--to", self.socket, "get-text", "--extent", "screen"],
                                capture_output=True, text=True, timeout=10)
        return result.stdout.split("\n") if result.returncode == 0 else []


class KittyHeldKeysTest(XCaptureCases, unittest.TestCase):
    window_class = KittyTarv
    expected_source = "kitty"
    us_equal_types = "^"

    def capture_while_held(self, window, keys, down_moves, held, key="a"):
        window.open_capture(keys, down_moves)
        keys.press_and_keep(held)
        keys.down(key)
        window.wait_row(1, ROW_CONFIRMATION, f"the confirmation of {held} and {key}")
        keys.up(key)
        keys.up(held)
        window.acknowledge(keys)

    def test_keys_only_the_protocol_reports(self):
        window, keys = self.start_tarv()
        # F13 is vf·3 (group 10), which stores no key string: held, it outranks A.
        self.capture_while_held(window, keys, 0, "F13")
        # Print Screen is COPY (group 12).
        self.capture_while_held(window, keys, 1, "Print")
        # The keypad's 1 key (Num Lock off: KP_End) is KP 1, not the main row's 1.
        window.open_capture(keys, 2)
        keys.hold("KP_End")
        window.acknowledge(keys)
        # CTRL alone outranks every other group.
        self.capture_while_held(window, keys, 3, "ctrl", "z")
        keys.tap("F1")
        self.assertEqual(window.wait_exit(), 0)
        expected = list(LINES)
        expected[0:4] = ["10,16", "12,2", "9,4", "14,16"]
        self.assertEqual(window.key_file_lines(), expected, "log:\n" + window.log())

    def test_ctrl_c_and_pause_play_stop(self):
        for stop in ("ctrl+c", "Pause"):
            with self.subTest(stop):
                window, keys = self.start_tarv()
                keys.tap(stop)
                # Nothing else ends tarv here (kitty closes with it, too soon to read its
                # exit screen).
                self.assertEqual(window.wait_exit(), 0)
                self.assertEqual(window.key_file_lines(), LINES, "STOP leaves the key file alone")


if __name__ == "__main__":
    unittest.main()
