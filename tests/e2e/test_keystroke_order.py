"""Keys that reach tarv in one write to its pseudo-terminal: the key a capture shows is the
key it stores, whatever comes with it, for a terminal's plain bytes and for kitty keyboard
protocol reports; and a long paste into the capture prompt.

The far side of the pty plays the terminal (answering the keyboard protocol query when it
speaks the protocol); every case is one os.write after the prompt shows.
"""

import threading
import unittest

from protocol_rig import CONFIRMATION, SELECTION, ProtocolTerminal, report
from rig_common import DISTINCT_LINES

PROMPT = "登録したいキーを押してください"


def tap(code):
    return report(code) + report(code, 1, 3)


LEFT_CONTROL = 57442
F11 = b"\x1b[23~"
F11_UP = b"\x1b[23;1:3~"


class KeystrokeOrderTest(unittest.TestCase):
    def start(self, protocol):
        if protocol:
            run = ProtocolTerminal()
        else:
            run = ProtocolTerminal(speaks_protocol=False, extra_env={"TARV_HELD_KEYS": "inferred"})
        self.addCleanup(run.close)
        run.wait_for(lambda: run.shows(SELECTION), "the selection screen")
        return run

    def capture_and_save(self, protocol, write, acknowledge):
        """RETURN on 1P row 1, `write` once the prompt shows, `acknowledge` if the write did
        not, then F1. Returns the confirmation's key row and the saved first line."""
        run = self.start(protocol)
        run.type(tap(13) if protocol else b"\r")
        run.wait_for(lambda: run.shows(PROMPT), "the capture prompt")
        run.type(write)
        shown = []

        def confirmation_or_selection():
            if run.shows(CONFIRMATION) and not shown:
                shown.append(run.screen.display[1].rstrip())
            return run.shows(CONFIRMATION) or run.shows(SELECTION)
        run.wait_for(confirmation_or_selection, "the confirmation or the selection screen")
        if acknowledge:
            run.type(acknowledge)
        run.wait_for(lambda: run.shows(SELECTION), "the selection screen again")
        run.type(b"\x1b[P\x1b[1;1:3P" if protocol else b"\x1bOP")  # F1 saves and ends
        self.assertEqual(run.wait_exit(), 0)
        return shown, run.key_file_lines()[0]

    def test_the_stored_key_is_the_shown_key(self):
        cases = [
            # (why, protocol, the one write, acknowledgement, shown, stored)
            ("a then F11", False, b"a\x1b[23~", b"x", "aです。", "3,32"),
            ("a then x, which acknowledges", False, b"ax", None, None, "3,32"),
            ("kitty: a press and release, CTRL press and release", True,
             tap(97) + report(LEFT_CONTROL) + report(LEFT_CONTROL, 5, 3), tap(120), "aです。", "3,32"),
            ("kitty: a press and release, F11 press and release", True,
             tap(97) + F11 + F11_UP, tap(120), "aです。", "3,32"),
        ]
        for why, protocol, write, acknowledge, shown, stored in cases:
            with self.subTest(why):
                seen, first_line = self.capture_and_save(protocol, write, acknowledge)
                if shown is not None:
                    self.assertEqual(seen, [shown])
                self.assertEqual(first_line, stored, "1P row 1 stores a: group 3, mask 32")

    def test_a_long_paste_into_the_capture_prompt(self):
        # The first character is captured, the second acknowledges, the rest reaches the
        # selection screen, which acts on none of it; F1 then saves the first character's key.
        run = self.start(protocol=False)
        run.type(b"\r")
        run.wait_for(lambda: run.shows(PROMPT), "the capture prompt")
        text = (b"hello, pasted world " * 1000)[:20000]
        writer = threading.Thread(target=run.type, args=(text,))
        writer.start()  # the pty takes it while tarv reads; its screen is read meanwhile
        run.wait_for(lambda: not writer.is_alive() and run.shows(SELECTION), "the paste taken in")
        writer.join()
        run.type(b"\x1bOP")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.key_file_lines()[0], "4,4", "h is key code 0x22: group 4, bit 2")
        self.assertEqual(run.key_file_lines()[1:], DISTINCT_LINES[1:])


if __name__ == "__main__":
    unittest.main()
