"""The key the game will see: the real tarv in xterm on a private Xvfb (a US keyboard, us
layout), told which emulator the game runs in, stores for a key pressed the PC-9801 key that
emulator sends for it, not the one a PC-9801 keyboard laid over this one has there; a key the
emulator sends nothing for is no key at all, and tarv's last lines say so.

The emulator is named by TARV_EMULATOR, or found by its settings in the home tarv is given.
The X rig and xterm with tmux in it are x_rig.py's.
"""

import os
import unittest

from rig_common import DISTINCT_LINES
from x_rig import ROW_CONFIRMATION, XServer, XKeys, XtermDirectTarv, XtermTarv


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class EmulatorKeysTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = XServer()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def start_tarv(self, files=None, **env):
        """tarv with a home of its own holding `files` (relative path: text)."""
        window = XtermTarv(self.server, {})
        self.addCleanup(window.close)
        home = os.path.join(window.directory, "home")
        os.makedirs(home)
        for path, text in (files or {}).items():
            write(os.path.join(home, path), text)
        window.extra_env.update(HOME=home, XDG_CONFIG_HOME="", **env)
        window.start()
        keys = XKeys(self.server)
        window.wait_first_screen()
        keys.point_at_window()
        return window, keys

    def capture(self, window, keys, row, key, typed):
        window.open_capture(keys, row)
        keys.tap(key)
        window.wait_row(1, ROW_CONFIRMATION, f"the confirmation of {key}")
        self.assertIn(typed + "です。", window.row(2), f"{key}: the confirmation shows what it typed")
        window.acknowledge(keys)

    def saved(self, window, keys):
        keys.tap("F1")
        self.assertEqual(window.wait_exit(), 0)
        return window.key_file_lines()

    def test_np2kai_plays_us_bracket_as_at_and_f11_as_nothing(self):
        window, keys = self.start_tarv(TARV_EMULATOR="np2kai")
        # NP2kai's SDL port goes by the key's place: US [ is where the JIS @ key is.
        self.capture(window, keys, 0, "bracketleft", "[")
        # F11 opens NP2kai's menu and sends the game nothing: the capture waits on, for z.
        window.open_capture(keys, 1)
        keys.tap("F11")
        window.wait_for_key_wait("the capture still waiting after F11")
        keys.tap("z")
        window.wait_row(1, ROW_CONFIRMATION, "the confirmation of z")
        self.assertIn("zです。", window.row(2), "F11 was no key: z is the one captured")
        window.acknowledge(keys)
        expected = list(DISTINCT_LINES)
        expected[0:2] = ["3,4", "5,2"]
        self.assertEqual(self.saved(window, keys), expected)
        stderr = window.stderr()
        self.assertIn("keys as np2kai sends them (named by TARV_EMULATOR)", stderr)
        self.assertIn("np2kai sends no PC-9801 key for F11", stderr)

    def test_dosbox_x_on_its_ibm_layout_plays_us_bracket_as_bracket(self):
        conf = "[pc98]\npc-98 force ibm keyboard layout = true\n"
        window, keys = self.start_tarv({".config/dosbox-x/dosbox-x.conf": conf}, TARV_EMULATOR="dosbox-x")
        self.capture(window, keys, 0, "bracketleft", "[")
        expected = list(DISTINCT_LINES)
        expected[0] = "3,8"
        self.assertEqual(self.saved(window, keys), expected)
        self.assertIn("read ~/.config/dosbox-x/dosbox-x.conf", window.stderr())

    def test_the_one_emulator_whose_settings_are_in_the_home_is_used(self):
        # Only NP2kai's settings are here, and its key.txt gives F10 the vf·1 key.
        window, keys = self.start_tarv({".config/sdlnp21kai/np21kai.cfg": "[NekoProject21kai]\nkeyboard = 106\n",
                                        ".config/sdlnp21kai/key.txt": "F10 = VF1\n"})
        window.open_capture(keys, 0)
        keys.tap("F10")
        window.wait_row(1, ROW_CONFIRMATION, "the confirmation of F10")
        window.acknowledge(keys)
        expected = list(DISTINCT_LINES)
        expected[0] = "10,4"
        self.assertEqual(self.saved(window, keys), expected)
        self.assertIn("the one emulator with settings here: ~/.config/sdlnp21kai/np21kai.cfg", window.stderr())


class XtermAltTest(unittest.TestCase):
    """Alt with a key in xterm itself, whose Meta sends 8-bit characters unless told to send
    ESC first: tarv tells it for the run, so Alt+x is GRPH with x."""

    @classmethod
    def setUpClass(cls):
        cls.server = XServer()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_alt_with_a_key_is_grph_with_it(self):
        window = XtermDirectTarv(self.server, {})
        self.addCleanup(window.close)
        window.start()
        keys = XKeys(self.server)
        window.wait_first_screen()
        keys.point_at_window()
        window.send(keys, "the capture's wait", "Return")
        window.send(keys, "the confirmation's wait", "alt+x")
        window.send(keys, "the selection screen's wait", "z")
        keys.tap("F1")
        self.assertEqual(window.wait_exit(), 0)
        self.assertEqual(window.key_file_lines()[0], "14,8", "GRPH with X, GRPH's group the higher")


if __name__ == "__main__":
    unittest.main()
