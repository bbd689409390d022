"""Keys typed into a real terminal (tmux) reach the capture screen as the PC-9801 keys
they play: each capture stores the key group and mask a PC-9801 would have sensed, and F1
writes them to the key file."""

import unittest

from tarv_rig import TarvRig, row_text

# Every line 1,1: a stored binding shows as a changed line.
ONES = b"1,1\r\n" * 17


class CapturedKeys(unittest.TestCase):
    def setUp(self):
        self.rig = TarvRig(key_file=ONES)
        self.addCleanup(self.rig.close)
        self.rig.start_on_selection_screen()

    def capture(self, row, key):
        """Moves from 1P row 1 to 1P row `row`, captures the key tmux sends for `key`,
        acknowledges it and waits for the highlight back on 1P row 1. Returns the
        confirmation's key line."""
        rig = self.rig
        for target in range(2, row + 1):
            rig.send("Down")
            rig.wait_for(lambda: rig.highlighted(1, target), what=f"1P row {target}")
        rig.send("Enter")
        rig.wait_row(2, "登録したいキーを押してください")
        rig.send(key)
        rig.wait_row(3, "登録します。")
        shown = row_text(rig.screen(), 2)
        rig.send("Space")
        rig.wait_for(rig.selection_screen_shown)
        rig.wait_for(lambda: rig.highlighted(1, 1), what="the highlight back on 1P row 1")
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
                self.assertEqual(shown, "aです。", "the key string of a is shown")
        self.rig.send("F1")
        self.assertEqual(self.rig.wait_exit(), 0, "F1 saves and ends with exit code 0")
        lines = self.rig.read_key_file().decode("ascii").split("\r\n")
        for number, (key, stored, why) in enumerate(rows, start=1):
            self.assertEqual(lines[number - 1], stored, f"1P row {number}, {key}: {why}")
        self.assertEqual(lines[8:17], ["1,1"] * 9, "the spacer and 2P keep their values")


if __name__ == "__main__":
    unittest.main()
