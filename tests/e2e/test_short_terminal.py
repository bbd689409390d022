"""tarv on an 80x24 terminal, the size most terminals open at: every screen shows the rows
the user needs and no notice. The selection screen is seen from its second row, so its menu
"1.save 2.終了" stands on the last row; the capture, exit and report screens from their
first. A terminal smaller still gets the notice."""

import os
import unittest

from rig_common import DISTINCT_BINDINGS
from tarv_rig import TarvRig, row_text

MENU = "1.save 2.終了"
PLAYERS = " " * 19 + "１Ｐ" + " " * 16 + "２Ｐ"
LABELS = ["タイム　", "レーザー", "ＢＯＭ　", "下　　　", "上　　　", "右　　　", "左　　　", "回転　　"]
PROMPT = "何かキーを押してください"


class ShortTerminalTest(unittest.TestCase):
    def rig(self, key_file=DISTINCT_BINDINGS, rows=24, columns=80):
        rig = TarvRig(key_file=key_file, rows=rows, columns=columns)
        self.addCleanup(rig.close)
        return rig

    def assert_selection_screen(self, rig, highlighted):
        rows = rig.text_rows()
        self.assertEqual(rows[23], MENU, "the menu on the terminal's last row")
        self.assertEqual(rows[2], PLAYERS, "screen row 4 on terminal row 3")
        for r, label in enumerate(LABELS, start=1):
            self.assertEqual(rows[r + 3], " " * 19 + label + " " * 12 + label, f"action row {r}")
        self.assertNotIn("tarv needs", "\n".join(rows))
        self.assertEqual(rig.highlight(), [highlighted])

    def test_every_screen_of_a_capture_and_the_save_shows_what_it_needs(self):
        rig = self.rig()
        rig.start_on_selection_screen()
        self.assert_selection_screen(rig, (1, 1))
        rig.send("Down")
        rig.wait_for(lambda: rig.highlighted(1, 2), what="the highlight on 1P row 2")
        self.assert_selection_screen(rig, (1, 2))

        rig.send("Enter")
        rig.wait_row(1, "１Ｐのレーザーのキーを変更します")
        rig.wait_row(2, "登録したいキーを押してください")
        rig.send("z")
        rig.wait_row(3, "登録します。")
        self.assertEqual(rig.text_rows()[:3], ["押されたキーは", "zです。", "登録します。"],
                         "the confirmation from the terminal's first row")

        rig.send("Space")
        rig.wait_for(rig.selection_screen_shown, what="the selection screen again")
        rig.wait_for(lambda: rig.highlighted(1, 1), what="the highlight back on 1P row 1")
        self.assert_selection_screen(rig, (1, 1))

        rig.send("F1")
        self.assertEqual(rig.wait_exit(), 0)
        final = [row_text(rig.final_screen(), r) for r in range(1, 25)]
        self.assertEqual(final[:2], ["Plovrin tarv ver 1.00 by Dravo.N", "end program"],
                         "the exit screen from the terminal's first row")
        self.assertEqual(rig.read_key_file().split(b"\r\n")[1], b"5,2", "1P laser is z: group 5, bit 1")

    def test_the_pause_keeps_the_screen_in_view(self):
        rig = self.rig()
        rig.start_on_selection_screen()
        # CTRL+S pauses; the next key ends the pause and is used up, so of Right and Down
        # only Down moves the highlight.
        rig.send("C-s")
        rig.send("Right")
        rig.send("Down")
        rig.wait_for(lambda: rig.highlight() in ([(1, 2)], [(2, 2)]), what="the highlight to move")
        self.assert_selection_screen(rig, (1, 2))
        rig.send("F2")
        self.assertEqual(rig.wait_exit(), 0)

    def test_a_failed_save_reports_below_the_screen_with_its_menu_above(self):
        rig = self.rig()
        os.chmod(rig.key_file_path(), 0o444)
        rig.start_on_selection_screen()
        rig.send("F1")
        rig.wait_for(lambda: PROMPT in rig.text_rows(), what="the report's prompt")
        rows = rig.text_rows()
        r = rows.index("パス名が不適切です(ERR=75)")
        self.assertRegex(rows[r + 1], r"^module=TARV     at address [0-9A-F]{4}:[0-9A-F]{4}$")
        self.assertEqual((rows[r + 2], rows[r + 3]), ("", PROMPT))
        self.assertEqual((rows[r - 2], rows[r - 1]), (MENU, ""),
                         "the screen scrolled up for the report, which begins with a line end")
        rig.answer_key_wait()
        self.assertEqual(rig.wait_exit(), 1)
        self.assertEqual(rig.read_key_file(), DISTINCT_BINDINGS)

    def test_a_missing_key_file_is_reported_from_the_top(self):
        rig = self.rig(key_file=None)
        rig.start()
        rig.wait_for(lambda: PROMPT in rig.text_rows(), what="the report's prompt")
        rows = rig.text_rows()
        self.assertEqual(rows[1], "ファイルが見つかりません(ERR=53)")
        rig.answer_key_wait()
        self.assertEqual(rig.wait_exit(), 1)

    def test_the_view_follows_a_resize_between_24_and_25_rows(self):
        rig = self.rig(rows=25)
        rig.start_on_selection_screen()
        self.assertEqual(rig.text_rows()[3], PLAYERS)
        for rows, players_row in ((24, 2), (25, 3), (24, 2)):
            rig.resize(rows)
            rig.wait_for(lambda: rig.text_rows()[rows - 1] == MENU and rig.text_rows()[players_row] == PLAYERS,
                         what=f"the selection screen repainted for {rows} rows")
            self.assertEqual(rig.highlight(), [(1, 1)])
            self.assertNotIn("tarv needs", "\n".join(rig.text_rows()))
        rig.send("F2")
        self.assertEqual(rig.wait_exit(), 0)

    def test_a_terminal_smaller_still_gets_the_notice(self):
        cases = [
            (23, 80, "tarv needs an 80x24 terminal (this one is 80x23)", "a row shorter"),
            (24, 79, "tarv needs an 80x24 terminal (this one is 79x24)", "24 rows, but a column short"),
        ]
        for rows, columns, notice, why in cases:
            with self.subTest(why):
                rig = self.rig(rows=rows, columns=columns)
                rig.start()
                rig.wait_for(lambda: rig.text_rows()[rows - 1] == notice, what="the notice")
                self.assertEqual(rig.text_rows()[3], PLAYERS, "the screen from its top, as much as fits")
                rig.send("F2")
                self.assertEqual(rig.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
