"""The kitty keyboard protocol on a pseudo-terminal that plays a terminal speaking it: tarv
asks at start, pushes the protocol's flags, takes hand-written key reports, and pops the
flags wherever it gives the terminal back (its end, a stop from the keyboard, a crash). And
TARV_HELD_KEYS / TARV_LOG as a user sets them.

The terminal's side is protocol_rig.py's.
"""

import signal
import unittest

from protocol_rig import CONFIRMATION, POP, PROMPT, PUSH, QUERY, SELECTION, ProtocolTerminal, report
from pty_rig import process_state

ENTER = report(13)
ENTER_UP = report(13, 1, 3)
F1 = b"\x1b[P"


class ProtocolTest(unittest.TestCase):
    def start(self, **kwargs):
        run = ProtocolTerminal(**kwargs)
        self.addCleanup(run.close)
        return run

    def test_reports_captured_and_the_flags_given_back_at_the_end(self):
        run = self.start()
        run.wait_for(lambda: run.shows(SELECTION), "the selection screen")
        self.assertEqual(run.output.count(PUSH), 1)
        self.assertLess(run.output.find(QUERY), run.output.find(PUSH), "asked first, pushed after the answer")
        self.assertIn("held keys: using kitty", run.log())

        # 1P row 1: SHIFT down, a down and up, SHIFT up, all in one read: SHIFT is sensed.
        run.type(ENTER + ENTER_UP)
        run.wait_for(lambda: run.shows(PROMPT), "the capture prompt")
        run.wait_for_key_wait("the capture's wait for a fresh key, past its drain")
        run.type(report(57441) + report(97, 2) + report(97, 2, 3) + report(57441, 2, 3))
        run.wait_for(lambda: run.shows(CONFIRMATION), "the confirmation")
        run.type(report(120) + report(120, 1, 3))
        run.wait_for(lambda: run.shows(SELECTION), "the selection screen again")
        run.wait_for_key_wait("the selection screen's wait for a key")
        run.type(F1 + b"\x1b[1;1:3P")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.key_file_lines()[0], "14,1")
        self.assertEqual(run.output.count(POP), 1)
        self.assertGreater(run.output.rfind(POP), run.output.rfind(PUSH), "popped after the push, at the end")

    def test_a_stop_from_the_keyboard_gives_the_flags_back_and_a_continue_takes_them_again(self):
        run = self.start()
        run.wait_for(lambda: run.shows(SELECTION), "the selection screen")
        run.proc.send_signal(signal.SIGTSTP)
        run.wait_for(lambda: process_state(run.proc.pid) == "T", "the stop")
        run.read()
        self.assertEqual(run.output.count(POP), 1, "the shell gets the terminal without the flags")
        run.proc.send_signal(signal.SIGCONT)
        run.wait_written(PUSH, 2)
        run.type(report(57442) + report(99, 5))  # Ctrl+C as kitty reports it with the flags on: STOP
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.output.count(POP), 2)

    def test_a_crash_still_gives_the_flags_back(self):
        run = self.start()
        run.wait_for(lambda: run.shows(SELECTION), "the selection screen")
        run.proc.send_signal(signal.SIGSEGV)
        self.assertEqual(run.wait_exit(), -signal.SIGSEGV)
        self.assertEqual(run.output.count(POP), 1)

    def test_a_fatal_report_waits_for_a_real_key_not_the_release_of_the_last(self):
        run = self.start(key_file=False)  # error 53 at start, before the first wait
        run.wait_for(lambda: run.shows("何かキーを押してください"), "the report's prompt")
        run.wait_for_key_wait()  # past the report's pause, which throws keys away
        self.assertIsNone(run.proc.poll(), "it waits: the answer to the query at start is no key")
        self.assertEqual(run.output.count(PUSH), run.output.count(POP), "no flags stand while the report waits")
        run.type(b"k")
        self.assertEqual(run.wait_exit(), 1, "a report ends the run as a failure")
        self.assertEqual(run.output.count(PUSH), run.output.count(POP))

    def test_forcing_kitty_on_a_terminal_without_it_falls_back_and_says_so(self):
        run = self.start(speaks_protocol=False, extra_env={"TARV_HELD_KEYS": "kitty"})
        run.wait_for(lambda: run.shows(SELECTION), "the selection screen")
        self.assertNotIn(PUSH, run.output)
        log = run.log()
        self.assertIn("TARV_HELD_KEYS=kitty asks for kitty", log)
        self.assertIn("kitty: not available: the terminal answered the device attributes query but not", log)
        self.assertIn("kitty cannot be had: falling back to the default order", log)
        self.assertIn("using inferred", log)
        run.type(b"\x1b[12~")  # F2: end without saving
        self.assertEqual(run.wait_exit(), 0)

    def test_forcing_inferred_asks_the_terminal_nothing(self):
        run = self.start(extra_env={"TARV_HELD_KEYS": "inferred"})
        run.wait_for(lambda: run.shows(SELECTION), "the selection screen")
        self.assertNotIn(QUERY, run.output)
        self.assertIn("using inferred", run.log())
        run.type(b"\x1b[12~")
        self.assertEqual(run.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
