"""Capturing a key in a real terminal: the prompt, the confirmation, the stored binding."""

import unittest

from rig_common import DISTINCT_BINDINGS
from tarv_rig import TarvRig, cell, row_text, text_at


def lines_of(data):
    return data.decode("ascii").split("\r\n")[:-1]


class CaptureTest(unittest.TestCase):
    def setUp(self):
        self.rig = TarvRig()
        self.addCleanup(self.rig.close)
        self.rig.start_on_selection_screen()

    def open_capture(self, moves, first_row):
        for key, player, row in moves:
            self.rig.send(key)
            self.rig.wait_for(lambda: self.rig.highlighted(player, row), what=f"{key} to {player}P row {row}")
        self.rig.send("Enter")
        self.rig.wait_row(1, first_row)

    def test_capture_for_2p_row_3_saved_with_f1(self):
        self.open_capture([("Right", 2, 1), ("Down", 2, 2), ("Down", 2, 3)],
                          "２Ｐの" "ＢＯＭ　" "のキーを変更します")
        screen = self.rig.screen()
        self.assertEqual(text_at(screen, 1, 1, 32), "２Ｐの" "ＢＯＭ　" "のキーを変更します",
                         "32 columns: the label's full-width space stands before の")
        self.assertEqual(cell(screen, 1, 13).data, "\u3000")
        self.assertEqual(row_text(screen, 2), "登録したいキーを押してください")
        self.assertEqual([row_text(screen, r) for r in range(3, 26)], [""] * 23)

        self.rig.send("a")
        self.rig.wait_row(1, "押されたキーは")
        screen = self.rig.screen()
        self.assertEqual(row_text(screen, 2), "aです。")
        self.assertEqual(row_text(screen, 3), "登録します。")
        self.assertEqual(self.rig.read_key_file(), DISTINCT_BINDINGS, "nothing is written before F1")

        self.rig.send("x")  # any key acknowledges
        self.rig.wait_for(self.rig.selection_screen_shown)
        self.rig.wait_for(lambda: self.rig.highlighted(1, 1), what="the highlight back on 1P row 1")

        self.rig.send("F1")
        self.assertEqual(self.rig.wait_exit(), 0)
        expected = lines_of(DISTINCT_BINDINGS)
        expected[11] = "3,32"  # line 12 is 2P row 3; a typed "a" is group 3, mask 32
        self.assertEqual(lines_of(self.rig.read_key_file()), expected)
        self.assertEqual(self.rig.read_key_file(), ("\r\n".join(expected) + "\r\n").encode("ascii"))

    def test_a_cursor_key_as_the_new_key(self):
        self.open_capture([("Down", 1, 2)], "１Ｐの" "レーザー" "のキーを変更します")
        self.rig.send("Up")
        self.rig.wait_row(1, "押されたキーは")
        screen = self.rig.screen()
        # The key string 0x00 0x48: the glyph of code 0 in column 1, then H.
        self.assertEqual(cell(screen, 2, 2).data, "H")
        self.assertEqual(text_at(screen, 2, 3, 6), "です。")
        self.assertEqual(row_text(screen, 3), "登録します。")
        self.rig.send("x")
        self.rig.wait_for(lambda: self.rig.highlighted(1, 1), what="the selection screen again")
        self.rig.send("F1")
        self.assertEqual(self.rig.wait_exit(), 0)
        expected = lines_of(DISTINCT_BINDINGS)
        expected[1] = "7,4"  # 1P row 2; cursor up is key code 0x3A, group 7 bit 2
        self.assertEqual(lines_of(self.rig.read_key_file()), expected)

    def test_stop_on_the_capture_screen_stores_nothing(self):
        for when in ["prompt", "confirmation"]:
            with self.subTest(when):
                rig = TarvRig()
                self.addCleanup(rig.close)
                rig.start()
                rig.wait_for(rig.selection_screen_shown)
                rig.wait_for(lambda: rig.highlighted(1, 1))
                rig.send("Enter")
                rig.wait_row(2, "登録したいキーを押してください")
                if when == "confirmation":
                    rig.send("a")
                    rig.wait_row(1, "押されたキーは")
                rig.send("C-c")  # plays STOP
                self.assertEqual(rig.wait_exit(), 0)
                final = rig.final_screen()
                self.assertEqual(row_text(final, 1), "Plovrin tarv ver 1.00 by Dravo.N")
                self.assertEqual(row_text(final, 2), "end program")
                self.assertEqual(rig.read_key_file(), DISTINCT_BINDINGS)


if __name__ == "__main__":
    unittest.main()
