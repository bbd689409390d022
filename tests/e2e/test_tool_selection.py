"""The selection screen in a real terminal: its layout and the highlight as it moves."""

import unittest

from tarv_rig import ROWS, TarvRig, cell, reverse_columns, row_text, text_at

LABELS = ["タイム　", "レーザー", "ＢＯＭ　", "下　　　", "上　　　", "右　　　", "左　　　", "回転　　"]


class SelectionScreenTest(unittest.TestCase):
    def setUp(self):
        self.rig = TarvRig()
        self.addCleanup(self.rig.close)
        self.rig.start_on_selection_screen()

    def assert_only_highlight(self, player, row):
        screen = self.rig.screen()
        first = 20 if player == 1 else 40
        for r in range(1, ROWS + 1):
            expected = list(range(first, first + 8)) if r == row + 5 else []
            self.assertEqual(reverse_columns(screen, r), expected, f"reverse cells of row {r}")

    def test_layout(self):
        screen = self.rig.screen()
        self.assertEqual(text_at(screen, 4, 20, 4), "１Ｐ")
        self.assertEqual(text_at(screen, 4, 40, 4), "２Ｐ")
        self.assertEqual(row_text(screen, 4), " " * 19 + "１Ｐ" + " " * 16 + "２Ｐ",
                         "each full-width character takes two columns")
        for r, label in enumerate(LABELS, start=1):
            # The full-width spaces are part of the label: each cell is eight columns.
            self.assertEqual(text_at(screen, r + 5, 20, 8), label, f"1P row {r}")
            self.assertEqual(text_at(screen, r + 5, 40, 8), label, f"2P row {r}")
            self.assertEqual(row_text(screen, r + 5), " " * 19 + label + " " * 12 + label)
        self.assertEqual(row_text(screen, 25), "1.save 2.終了", "the menu stands on row 25 from column 1")
        for r in [1, 2, 3, 5] + list(range(14, 25)):
            self.assertEqual(row_text(screen, r), "", f"row {r} is blank")
        self.assertEqual(cell(screen, 25, 12).data, "了", "終了 takes columns 10 to 13")
        self.assert_only_highlight(1, 1)

    def test_highlight_moves_and_wraps_in_all_four_directions(self):
        steps = [
            ("Up", (1, 8), "up on row 1 wraps to row 8"),
            ("Down", (1, 1), "down on row 8 wraps to row 1"),
            ("Left", (2, 1), "left from 1P wraps to 2P"),
            ("Right", (1, 1), "right from 2P wraps to 1P"),
            ("Right", (2, 1), "right goes to 2P on the same row"),
            ("Down", (2, 2), "down moves one row"),
            ("Down", (2, 3), "and another"),
            ("Left", (1, 3), "left keeps the row"),
            ("Up", (1, 2), "up moves one row"),
        ]
        for key, (player, row), why in steps:
            with self.subTest(why):
                self.rig.send(key)
                self.rig.wait_for(lambda: self.rig.highlighted(player, row), what=why)
                self.assert_only_highlight(player, row)

    def test_keys_the_screen_does_not_use_move_nothing(self):
        # Ctrl+Z is the PC-9801's CTRL+Z key here, not a stop.
        for key in ["x", "Space", "F3", "Home", "Tab", "C-z"]:
            with self.subTest(key):
                self.rig.send(key)
        # Each key was read and dropped: the next down moves exactly one row.
        self.rig.send("Down")
        self.rig.wait_for(lambda: self.rig.highlighted(1, 2), what="down after the unused keys")
        self.assert_only_highlight(1, 2)
        self.assertEqual(self.rig.status(), (False, None), "still running")


if __name__ == "__main__":
    unittest.main()
