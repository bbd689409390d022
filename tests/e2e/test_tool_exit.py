"""How a run ends in a real terminal: F2 and STOP write nothing, the exit screen stays."""

import unittest

from tarv_rig import ROWS, TarvRig, reverse_columns, row_text

# Blanks around a comma, a line beyond the seventeenth and an end-of-file byte: a rewrite
# of the file would change these bytes.
UNUSUAL_KEY_FILE = (b"1,10\r\n2,20\r\n3,30\r\n4,40\r\n5,50\r\n6,60\r\n7,70\r\n8,80\r\n 7 , 7\r\n"
                    b"21,101\r\n22,102\r\n23,103\r\n24,104\r\n25,105\r\n26,106\r\n27,107\r\n28,108\r\n"
                    b"99,99\r\n\x1a")


class ExitTest(unittest.TestCase):
    def run_to_end(self, ending_key, capture_first):
        rig = TarvRig(key_file=UNUSUAL_KEY_FILE)
        self.addCleanup(rig.close)
        rig.start()
        rig.wait_for(rig.selection_screen_shown)
        rig.wait_for(lambda: rig.highlighted(1, 1))
        if capture_first:
            rig.send("Enter")
            rig.wait_row(2, "登録したいキーを押してください")
            rig.send("a")
            rig.wait_row(1, "押されたキーは")
            rig.send("x")
            rig.wait_for(rig.selection_screen_shown)
            rig.wait_for(lambda: rig.highlighted(1, 1))
        rig.send(ending_key)
        self.assertEqual(rig.wait_exit(), 0, "the exit code is 0")
        return rig

    def assert_exit_screen_left(self, rig):
        final = rig.final_screen()
        self.assertEqual(row_text(final, 1), "Plovrin tarv ver 1.00 by Dravo.N")
        self.assertEqual(row_text(final, 2), "end program")
        for r in range(3, ROWS + 1):
            self.assertEqual(row_text(final, r), "", f"row {r} is blank")
        for r in range(1, ROWS + 1):
            self.assertEqual(reverse_columns(final, r), [], f"no highlight left on row {r}")

    def test_f2_and_stop_leave_the_key_file_unchanged(self):
        cases = [
            ("F2", False, "F2 at once"),
            ("F2", True, "F2 after a capture"),
            ("C-c", False, "STOP (Ctrl+C) at once"),
            ("C-c", True, "STOP after a capture"),
        ]
        for key, capture_first, why in cases:
            with self.subTest(why):
                rig = self.run_to_end(key, capture_first)
                self.assertEqual(rig.read_key_file(), UNUSUAL_KEY_FILE, "byte for byte")
                self.assert_exit_screen_left(rig)

    def test_f1_rewrites_the_file_and_leaves_the_exit_screen(self):
        rig = self.run_to_end("F1", False)
        self.assertEqual(rig.read_key_file(),
                         b"1,10\r\n2,20\r\n3,30\r\n4,40\r\n5,50\r\n6,60\r\n7,70\r\n8,80\r\n7,7\r\n"
                         b"21,101\r\n22,102\r\n23,103\r\n24,104\r\n25,105\r\n26,106\r\n27,107\r\n28,108\r\n",
                         "seventeen lines; the spacer written twice, without blanks")
        self.assert_exit_screen_left(rig)


if __name__ == "__main__":
    unittest.main()
