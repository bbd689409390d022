"""tarv with standard input redirected (a FIFO kept open, or a file) and its screen on a
pseudo-terminal: key strings come from standard input, while the controlling terminal, when
there is one, is still the keyboard (STOP, the pause, keys left pending and never echoed).
"""

import os
import shutil
import signal
import unittest

from pty_rig import PtyRun, TerminalRun
from rig_common import DISTINCT_BINDINGS, tarv_binary, tool_directory

SELECTION = "１Ｐ"
PROMPT = "登録したいキーを押してください"


class RedirectedInputTest(unittest.TestCase):
    def setUp(self):
        self.directory = tool_directory("tarv-redirected-", DISTINCT_BINDINGS)
        self.addCleanup(shutil.rmtree, self.directory, True)
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TARV_HELD_KEYS="inferred")
        for name in ("DISPLAY", "WINDOWID"):
            self.env.pop(name, None)

    def start_on_fifo(self, session="controlling"):
        """tarv reading a FIFO that this test keeps open; returns the run and the FIFO's
        write end."""
        fifo = os.path.join(self.directory, "keys")
        os.mkfifo(fifo)
        reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        writer = os.open(fifo, os.O_WRONLY)
        os.set_blocking(reader, True)
        run = TerminalRun([tarv_binary()], cwd=self.directory, env=self.env, stdin=reader, session=session)
        os.close(reader)
        self.addCleanup(run.close)
        self.addCleanup(os.close, writer)
        run.wait_for(lambda: run.shows(SELECTION), "the selection screen")
        return run, writer

    def expect_exit_screen(self, run):
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.screen.display[0].rstrip(), "Plovrin tarv ver 1.00 by Dravo.N")
        self.assertEqual(run.screen.display[1].rstrip(), "end program")
        self.assertEqual(run.modes(), run.modes_before, "the terminal's modes are given back")

    def test_stop_from_the_terminal_or_a_signal_ends_through_the_exit_screen(self):
        cases = [
            ("CTRL+C typed on the terminal", lambda run: run.type(b"\x03")),
            ("SIGINT", lambda run: run.proc.send_signal(signal.SIGINT)),
            ("SIGTERM", lambda run: run.proc.send_signal(signal.SIGTERM)),
            ("SIGHUP", lambda run: run.proc.send_signal(signal.SIGHUP)),
        ]
        for why, stop in cases:
            with self.subTest(why):
                run, writer = self.start_on_fifo()
                os.write(writer, b"\r")  # a key string from standard input: the capture
                run.wait_for(lambda: run.shows(PROMPT), "the capture prompt")
                stop(run)
                self.expect_exit_screen(run)
                self.assertEqual(run.proc.returncode, 0)
                os.unlink(os.path.join(self.directory, "keys"))

    def test_keys_typed_on_the_terminal_are_never_echoed_nor_read_as_key_strings(self):
        run, writer = self.start_on_fifo()
        before = len(run.output)
        run.type(b"abc\r")
        run.wait_read()
        self.assertNotIn(b"abc", run.output[before:], "no echo over the screen")
        self.assertFalse(run.shows(PROMPT), "RETURN typed on the terminal is no key string")
        os.write(writer, b"\r")
        run.wait_for(lambda: run.shows(PROMPT), "the capture prompt, from standard input")
        run.type(b"\x03")
        self.expect_exit_screen(run)

    def test_ctrl_s_pauses_until_the_next_key(self):
        run, writer = self.start_on_fifo()
        run.type(b"\x13")
        run.wait_read()
        os.write(writer, b"\r")
        # The pause stands: the tool, which the write would have woken had it been reading
        # standard input, sleeps again with nothing to wake it.
        run.wait_for_key_wait("the tool asleep in the pause")
        run.read()
        self.assertFalse(run.shows(PROMPT), "the tool stands still in the pause")
        run.type(b"q")  # ends the pause, and is consumed
        run.wait_for(lambda: run.shows(PROMPT), "the capture prompt after the pause")
        run.type(b"\x03")
        self.expect_exit_screen(run)

    def test_without_a_controlling_terminal_a_file_is_read_to_its_end(self):
        path = os.path.join(self.directory, "keys.txt")
        with open(path, "wb") as f:
            f.write(b"\rax")  # a capture for 1P row 1, a as its key, x acknowledges
        with open(path, "rb") as keys:
            run = PtyRun([tarv_binary()], cwd=self.directory, env=self.env, stdin=keys, session="none")
        self.addCleanup(run.close)
        self.assertEqual(run.wait_exit(), 0)
        self.assertTrue(run.shows(SELECTION), "the input ended on the selection screen drawn anew")
        self.assertFalse(run.shows("end program"), "the end of the input is no STOP")

    def test_without_a_controlling_terminal_sigint_is_still_stop(self):
        run, writer = self.start_on_fifo(session="none")
        run.proc.send_signal(signal.SIGINT)
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.screen.display[1].rstrip(), "end program")


if __name__ == "__main__":
    unittest.main()
