"""The terminal host on a real pseudo-terminal: what a terminal emulator (python3-pyte) makes
of the frames, and the terminal's modes (stty -g) after every way the program can end.

The program under test runs on the terminal side of a pty in a process group of its own
(so job-control stops work as under a shell); this test plays the terminal on the other
side. screen_demo (TARV_BUILD_DIR/screen_demo) draws a fixed screen through the text screen
and the terminal host; tarv (TARV) is the tool itself.
"""

import os
import re
import shutil
import signal
import time
import unittest

from fatal_report_rig import LimitedRun
from pty_rig import TerminalRun, process_state
from rig_common import DISTINCT_BINDINGS, build_directory, tarv_binary, tool_directory, wait_until_waiting_for_input, \
    write_key_file


def demo_binary():
    path = os.path.join(build_directory(), "screen_demo")
    if not os.access(path, os.X_OK):
        raise unittest.SkipTest("screen_demo is not built")
    return path


class ScreenDemoTest(unittest.TestCase):
    def run_demo(self, *args, rows=25, columns=80):
        run = TerminalRun([demo_binary(), *args], rows=rows, columns=columns)
        self.addCleanup(run.close)
        return run

    def test_a_terminal_emulator_shows_the_screen_cell_for_cell(self):
        run = self.run_demo()
        run.wait_for(lambda: run.shows("キーを押してください"), "the demo screen")
        self.assertEqual(run.row(1), "screen demo")
        self.assertEqual(run.row(3), "    全角テキスト")
        self.assertEqual([run.cell(3, c).data for c in (5, 6, 7)], ["全", "", "角"],
                         "a full-width character takes two columns")
        self.assertTrue(all(run.cell(5, c).reverse for c in range(5, 11)), "ＲＥＶ is reverse")
        self.assertFalse(run.cell(5, 11).reverse, "the highlight ends with the text")
        self.assertTrue(run.cell(5, 20).reverse and run.cell(5, 20).data == "R")
        self.assertEqual(run.cell(25, 80).data, "Z", "the last cell of the last row is drawn ...")
        self.assertEqual(run.row(1), "screen demo", "... and nothing scrolled")
        self.assertTrue(run.screen.cursor.hidden, "no cursor while the tool runs")
        self.assertNotEqual(run.modes(), run.modes_before, "raw mode while the tool runs")
        self.assertNotIn(b"\x1b[?1049h", run.output, "no alternate screen")

        run.type(b"x")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.row(1), "done", "the last screen stays on the terminal")
        self.assertFalse(run.screen.cursor.hidden)
        self.assertEqual((run.screen.cursor.y, run.screen.cursor.x), (1, 0),
                         "the shell's cursor stands where the tool's cursor stood")
        self.assertEqual(run.modes(), run.modes_before)

    def test_a_small_terminal_shows_what_fits_and_says_what_it_needs(self):
        run = self.run_demo(rows=20, columns=60)
        run.wait_for(lambda: run.shows("tarv needs"), "the size notice")
        self.assertEqual(run.row(20), "tarv needs an 80x24 terminal (this one is 60x20)")
        self.assertTrue(run.cell(20, 1).reverse)
        self.assertEqual(run.row(3), "    全角テキスト")
        self.assertEqual(run.row(1), "screen demo", "nothing scrolled")

        run.resize(25, 80)
        run.wait_for(lambda: run.cell(25, 80).data == "Z", "the full screen after the resize")
        self.assertFalse(run.shows("tarv needs"))
        self.assertEqual(run.row(1), "screen demo")

    def test_every_way_out_gives_the_terminal_back(self):
        cases = [
            # (why, demo arguments, what ends it, text shown at the end)
            ("a key: the normal end", [], lambda r: r.type(b"x"), "done"),
            ("SIGTERM with the quit trap on: STOP", [], lambda r: r.signal(signal.SIGTERM), "stopped"),
            ("SIGHUP with the quit trap on: STOP", [], lambda r: r.signal(signal.SIGHUP), "stopped"),
            ("SIGINT with the quit trap on: STOP", [], lambda r: r.signal(signal.SIGINT), "stopped"),
            ("CTRL+C typed: the STOP key", [], lambda r: r.type(b"\x03"), "stopped"),
            ("SIGTERM before the quit trap: a plain end", ["--no-quit-trap"],
             lambda r: r.signal(signal.SIGTERM), "全角テキスト"),
            ("SIGHUP before the quit trap: a plain end", ["--no-quit-trap"],
             lambda r: r.signal(signal.SIGHUP), "全角テキスト"),
        ]
        for why, args, end, final_text in cases:
            with self.subTest(why):
                run = TerminalRun([demo_binary(), *args])
                try:
                    run.wait_for(lambda: run.shows("キーを押してください"), "the demo screen")
                    end(run)
                    self.assertEqual(run.wait_exit(), 0)
                    self.assertTrue(run.shows(final_text))
                    self.assertFalse(run.screen.cursor.hidden, "the cursor is shown again")
                    self.assertEqual(run.modes(), run.modes_before)
                finally:
                    run.close()

    def test_a_fatal_error_reports_waits_for_a_key_and_gives_the_terminal_back(self):
        run = self.run_demo("--fatal")
        run.wait_for(lambda: run.shows("キーを押してください"), "the demo screen")
        run.type(b"x")
        run.wait_for(lambda: run.shows("何かキーを押してください"), "the report's prompt")
        self.assertTrue(run.shows("ファイルが見つかりません(ERR=53)"))
        # The screen uses its last row, so the report scrolls it up and follows it.
        report_row = next(r for r in range(1, 26) if "ERR=53" in run.row(r))
        z_row = next(r for r in range(1, 26) if run.row(r).endswith("Z"))
        self.assertEqual(report_row, z_row + 2, "after the screen's last row, a line end, then the message")
        # The report pauses before its wait and throws away what was typed meanwhile.
        run.wait_for_key_wait()
        self.assertIsNone(run.proc.poll(), "it waits for a key")
        run.type(b"k")
        self.assertEqual(run.wait_exit(), 1, "a report ends the run as a failure")
        self.assertFalse(run.screen.cursor.hidden)
        self.assertEqual(run.modes(), run.modes_before)

    def test_a_stop_gives_the_terminal_back_and_a_continue_takes_it_again(self):
        run = self.run_demo()
        run.wait_for(lambda: run.shows("キーを押してください"), "the demo screen")
        raw = run.modes()
        run.signal(signal.SIGTSTP)
        run.wait_for(lambda: process_state(run.proc.pid) == "T", "the stop")
        run.read()
        self.assertEqual(run.modes(), run.modes_before, "the shell gets its modes while stopped")
        self.assertFalse(run.screen.cursor.hidden)
        # What the shell would print while the tool is stopped.
        run.stream.feed(b"\x1b[2J[1]+  Stopped")
        run.signal(signal.SIGCONT)
        run.wait_for(lambda: run.shows("全角テキスト"), "the repaint after the continue")
        self.assertFalse(run.shows("Stopped"), "the repaint covers the whole screen")
        self.assertTrue(run.screen.cursor.hidden)
        self.assertEqual(run.modes(), raw, "raw mode again")
        run.type(b"x")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.modes(), run.modes_before)


class ToolOnTerminalTest(unittest.TestCase):
    """The tool itself: its ends leave the terminal as it was."""

    def setUp(self):
        self.binary = tarv_binary()
        self.directory = tool_directory("tarv-terminal-", key_file=None)
        self.addCleanup(shutil.rmtree, self.directory, True)

    def run_tool(self):
        run = TerminalRun([self.binary], cwd=self.directory)
        self.addCleanup(run.close)
        return run

    def write_key_file(self):
        write_key_file(self.directory, b"".join(b"1,%d\r\n" % i for i in range(1, 18)))

    def test_the_exit_screen_stays_and_the_shell_goes_on_below_it(self):
        self.write_key_file()
        run = self.run_tool()
        run.wait_for(lambda: run.shows("１Ｐ"), "the selection screen")
        run.type(b"\x1bOQ")  # F2
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.row(1), "Plovrin tarv ver 1.00 by Dravo.N")
        self.assertEqual(run.row(2), "end program")
        self.assertEqual((run.screen.cursor.y, run.screen.cursor.x), (2, 0), "row 3, column 1")
        self.assertFalse(run.screen.cursor.hidden)
        self.assertEqual(run.modes(), run.modes_before)

    def test_a_report_before_any_screen_stands_where_the_shells_cursor_was(self):
        run = self.run_tool()  # no key file: error 53 at start
        run.stream.feed(b"$ tarv")  # the shell's prompt and command line, on row 1
        run.wait_for(lambda: run.shows("何かキーを押してください"), "the report's prompt")
        self.assertEqual(run.row(1), "$ tarv", "nothing cleared the shell's screen")
        self.assertEqual(run.row(2), "ファイルが見つかりません(ERR=53)")
        self.assertTrue(run.row(3).startswith("module=TARV     at address "))
        run.wait_for_key_wait()  # past the report's pause, which throws keys away
        self.assertIsNone(run.proc.poll(), "it waits for a key")
        run.type(b"\r")
        self.assertEqual(run.wait_exit(), 1, "a report ends the run as a failure")
        # Once the terminal is given back, standard error (the terminal here) says in
        # English what failed, below the report.
        self.assertEqual(run.row(6) + run.row(7),
                         "tarv: plv_key.dat: open of the key file failed: No such file or directory (error 53); "
                         "'plvkey init' writes the default layout")
        self.assertFalse(run.screen.cursor.hidden)
        self.assertEqual(run.screen.cursor.x, 0, "the cursor at the start of a new line")
        self.assertEqual(run.modes(), run.modes_before)

    def test_a_stop_continued_at_once_never_leaves_tarv_stopped(self):
        # kill -TSTP, then kill -CONT a moment later, as a job control script may send them:
        # however soon the continue comes (before tarv stops itself, while it gives the
        # terminal back, after it stopped), tarv ends up running, waiting for a key.
        self.write_key_file()
        run = self.run_tool()
        run.wait_for(lambda: run.shows("１Ｐ"), "the selection screen")
        for delay in [d / 100000 for d in range(0, 60, 2)] * 3 + [0.001, 0.002, 0.005, 0.01, 0.02]:
            run.signal(signal.SIGTSTP)
            end = time.perf_counter() + delay  # the moment is the test's input: spun to
            while time.perf_counter() < end:
                pass
            run.signal(signal.SIGCONT)
            wait_until_waiting_for_input(run.proc.pid, f"tarv to run on, {delay * 1000:g} ms between", 5.0,
                                         describe=lambda: f"state {process_state(run.proc.pid)}")
            run.read()
        run.type(b"\x1bOQ")  # F2
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.modes(), run.modes_before)

    def test_a_stop_without_a_descriptor_to_watch_it_stops_and_goes_on_all_the_same(self):
        # A limit on open files that leaves the stop's signalfd no room: a handler takes
        # the stop instead, and tarv stops itself once the terminal is given back.
        run = LimitedRun(self, 5, DISTINCT_BINDINGS)
        run.wait_for(lambda: run.shows("１Ｐ"), "the selection screen")
        run.wait_for_key_wait()
        self.assertEqual(len(os.listdir(f"/proc/{run.proc.pid}/fd")), 5, "no room for a sixth descriptor")
        run.proc.send_signal(signal.SIGTSTP)
        run.wait_for(lambda: process_state(run.proc.pid) == "T", "the stop")
        self.assertEqual(run.modes(), run.modes_before, "the shell gets its modes while stopped")
        run.proc.send_signal(signal.SIGCONT)
        run.wait_for_key_wait("the wait for a key again")
        run.type(b"\x1bOQ")  # F2
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.modes(), run.modes_before)

    def test_a_terminal_that_cannot_place_the_cursor_is_refused_before_it_is_touched(self):
        self.write_key_file()
        for term in ("dumb", "", None, "no-such-terminal"):
            with self.subTest(TERM=term):
                env = dict(os.environ)
                env.pop("TERM", None)
                if term is not None:
                    env["TERM"] = term
                run = TerminalRun([self.binary], cwd=self.directory, env=env)
                try:
                    self.assertEqual(run.wait_exit(), 2, "as a wrong command line")
                    self.assertEqual(run.modes(), run.modes_before, "the terminal's modes untouched")
                    self.assertRegex(bytes(run.output).decode(),
                                     r"^tarv: TERM[^\x1b\n]*, which the screens need: run tarv in a terminal such as "
                                     r"xterm, or set TERM to the terminal's own name\r\n$", "one line, and nothing else")
                finally:
                    run.close()

    def test_a_vt100_or_a_vt220_shows_the_screens_with_what_it_has(self):
        # No colour, no column on the row (CHA) for either; a VT100 turns no attribute off
        # alone (SGR 24, 25, 27).
        self.write_key_file()
        for term, off_alone in (("vt100", False), ("vt220", True)):
            with self.subTest(TERM=term):
                run = TerminalRun([self.binary], cwd=self.directory,
                                  env=dict(os.environ, TERM=term, LANG="C.UTF-8", TARV_HELD_KEYS="inferred"))
                try:
                    run.wait_for(lambda: run.shows("１Ｐ"), "the selection screen")
                    run.wait_for(lambda: run.cell(6, 20).reverse, "the highlight on 1P's first row")
                    for key in (b"\x1b[B", b"\x1b[C", b"\x1b[A"):
                        run.type(key)
                        run.wait_read()
                    run.wait_for(lambda: run.cell(6, 40).reverse and not run.cell(6, 20).reverse,
                                 "the highlight on 2P's first row")
                    run.type(b"\x1bOQ")  # F2
                    self.assertEqual(run.wait_exit(), 0)
                    self.assertEqual(run.row(2), "end program")
                    output = bytes(run.output)
                    self.assertNotRegex(output, rb"\x1b\[\d*G", "no CHA")
                    parameters = [p for sgr in re.findall(rb"\x1b\[([0-9;]*)m", output) for p in sgr.split(b";")]
                    self.assertFalse([p for p in parameters if re.fullmatch(rb"3\d", p)], "no colour")
                    if not off_alone:
                        self.assertFalse(set(parameters) & {b"24", b"25", b"27"}, "no attribute turned off alone")
                    self.assertEqual(run.modes(), run.modes_before)
                finally:
                    run.close()

    def test_sigterm_on_the_selection_screen_ends_through_the_exit_screen(self):
        self.write_key_file()
        run = self.run_tool()
        run.wait_for(lambda: run.shows("１Ｐ"), "the selection screen")
        run.signal(signal.SIGTERM)
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.row(2), "end program")
        self.assertEqual(run.modes(), run.modes_before)


if __name__ == "__main__":
    unittest.main()
