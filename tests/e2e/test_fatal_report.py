"""The fatal error report in a real terminal: its lines, the key prompt only when input and
output are the terminal, the key file untouched, exit code 1 after every report, and one line
in English on standard error that says what failed."""

import os
import re
import stat
import unittest

from fatal_report_rig import PROMPT, LimitedRun, report_rows
from rig_common import DISTINCT_BINDINGS
from tarv_rig import ROWS, TarvRig, row_text

LOCATION = re.compile(r"module=TARV     at address [0-9A-F]{4}:[0-9A-F]{4}")
MISSING = ("tarv: plv_key.dat: open of the key file failed: No such file or directory (error 53); "
           "'plvkey init' writes the default layout")


def read(rig, name):
    with open(os.path.join(rig.directory, name), "rb") as f:
        return f.read()


class FatalReportTest(unittest.TestCase):
    def rig(self, key_file):
        rig = TarvRig(key_file=key_file)
        self.addCleanup(rig.close)
        return rig

    def wait_for_report(self, rig, message, prompt):
        rig.wait_for(lambda: report_rows(rig.text_rows(), message) is not None,
                     what=f"the report {message}")
        if prompt:
            rig.wait_for(lambda: PROMPT in rig.text_rows(), what="the key prompt")
        rows = rig.text_rows()
        r = report_rows(rows, message)
        self.assertRegex(rows[r + 1], "^" + LOCATION.pattern + "$")
        if prompt:
            self.assertEqual(rows[r + 2], "", "an empty line before the prompt")
            self.assertEqual(rows[r + 3], PROMPT)
        else:
            self.assertNotIn(PROMPT, "\n".join(rows))
        return rows

    def test_a_missing_key_file_is_reported_before_any_screen_and_waits_for_a_key(self):
        rig = self.rig(key_file=None)
        rig.start()
        rows = self.wait_for_report(rig, "ファイルが見つかりません(ERR=53)", prompt=True)
        self.assertNotIn("１Ｐ", "\n".join(rows), "no selection screen was drawn")
        self.assertNotIn("tarv:", "\n".join(rows), "the English line comes only after the wait")
        r = rows.index(PROMPT)
        cursor = rig._run("display", "-p", "-t", "t", "#{cursor_x},#{cursor_y}").strip()
        self.assertEqual(cursor, f"24,{r}", "the cursor stands after the prompt")
        rig.wait_for_key_wait()
        self.assertFalse(rig.status()[0], "it waits for a key")
        rig.send("x")
        self.assertEqual(rig.wait_exit(), 1, "a report ends the run as a failure")
        # Standard error is the terminal here: the line follows the report, on the terminal
        # given back, and wraps like any shell output.
        final = [row_text(rig.final_screen(), n) for n in range(1, ROWS + 1)]
        r = final.index(PROMPT)
        self.assertEqual(final[r + 1] + final[r + 2], MISSING)

    def test_keys_typed_before_the_report_do_not_end_its_wait(self):
        rig = self.rig(key_file=None)
        # The keys arrive while the shell waits to go on: they wait in the terminal's input,
        # echoed, when tarv starts, reads and fails.
        go = os.path.join(rig.directory, "go")
        os.mkfifo(go)
        rig.start(before="read -r _ < go;")
        for key in ("a", "b", "Enter", "c"):
            rig.send(key)
        rig.wait_for(lambda: rig.text_rows()[:2] == ["ab", "c"], what="the keys in the terminal's input")
        with open(go, "w") as f:
            f.write("\n")
        self.wait_for_report(rig, "ファイルが見つかりません(ERR=53)", prompt=True)
        rig.wait_for_key_wait()
        self.assertFalse(rig.status()[0], "the keys typed earlier were thrown away")
        rig.send("x")
        self.assertEqual(rig.wait_exit(), 1)

    def test_a_short_or_overflowing_key_file_is_reported(self):
        short = "tarv: plv_key.dat: end of file: the file ends before its 34th number (error 62)"
        cases = [
            (b"1,2\r\n3,4\r\n", "ファイルの終わりに達しました(ERR=62)", short, "16 numbers"),
            (b"", "ファイルの終わりに達しました(ERR=62)", short, "an empty file"),
            (DISTINCT_BINDINGS.replace(b"\r\n5,5\r\n", b"\r\n5,1E+39\r\n"), "計算結果がオーバーフローしました(ERR=6)",
             "tarv: plv_key.dat: overflow: a number beyond the single-precision range (error 6)",
             "the spacer out of range"),
        ]
        for data, message, line, why in cases:
            with self.subTest(why):
                rig = self.rig(key_file=data)
                rig.start(after="2> err.txt")
                self.wait_for_report(rig, message, prompt=True)
                rig.answer_key_wait()
                self.assertEqual(rig.wait_exit(), 1)
                self.assertEqual(read(rig, "err.txt"), line.encode() + b"\n")
                self.assertEqual(rig.read_key_file(), data, "the load changes nothing")

    def test_with_output_redirected_the_report_goes_to_the_file_and_nothing_waits(self):
        rig = self.rig(key_file=None)
        rig.start(after="> out.bin 2> err.txt")
        self.assertEqual(rig.wait_exit(), 1, "no key is awaited")
        message = "ファイルが見つかりません(ERR=53)".encode("cp932")
        self.assertRegex(read(rig, "out.bin"), re.compile(b"^\r\n" + re.escape(message) + b"\r\n" +
                                                          LOCATION.pattern.encode() + b"\r\n$"),
                         "standard output holds the report alone")
        self.assertEqual(read(rig, "err.txt"), MISSING.encode() + b"\n")

    def test_with_input_redirected_the_report_is_shown_and_nothing_waits(self):
        rig = self.rig(key_file=None)
        rig.start(after="< /dev/null")
        self.assertEqual(rig.wait_exit(), 1, "no key is awaited")
        rows = [row_text(rig.final_screen(), r) for r in range(1, ROWS + 1)]
        r = report_rows(rows, "ファイルが見つかりません(ERR=53)")
        self.assertIsNotNone(r, "\n".join(rows))
        self.assertRegex(rows[r + 1], "^" + LOCATION.pattern + "$")
        self.assertNotIn(PROMPT, "\n".join(rows))

    def test_a_low_limit_on_open_files_is_a_report_and_the_terminal_is_given_back_whole(self):
        # A limit that leaves the key file no descriptor: the open's report, not a crash;
        # the terminal's answer to the tool's query is read, not left for the shell.
        too_many = "ファイルが多すぎます(ERR=67)"
        # Standard input, output and error, and one: no room for the key file walk's two.
        for key_file in (DISTINCT_BINDINGS, None):
            with self.subTest(key_file=key_file is not None):
                run = LimitedRun(self, 4, key_file)
                run.wait_for(lambda: run.shows(PROMPT), "the report's prompt")
                self.assertTrue(run.shows(too_many), run.describe())
                run.wait_for_key_wait()
                run.type(b"x")
                self.assertEqual(run.wait_exit(), 1)
                self.assertEqual(run.unread(), 0, "nothing left unread in the terminal's input")
                self.assertEqual(run.modes(), run.modes_before, "the terminal's modes given back")
                self.assertGreater(run.answered, 0, "the tool asked the terminal, as it does at any limit")
                self.assertEqual(read(run, "err.txt"),
                                 b"tarv: plv_key.dat: open of the key file failed: Too many open files (error 67)\n")
        # One descriptor more, and the tool runs: the key file is read and closed before the
        # first wait makes the signals' pipe.
        run = LimitedRun(self, 5, DISTINCT_BINDINGS)
        run.wait_for(lambda: run.shows("1.save 2.終了"), "the selection screen")
        run.wait_for_key_wait()
        run.type(b"\x1bOQ")  # F2
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.unread(), 0)

    def test_the_key_wait_takes_the_first_key_after_the_pause_whatever_the_answer(self):
        # The terminal answers the device attributes query late, after the report's pause:
        # a key pressed once the pause is over ends the wait, before the answer and after
        # it, and the answer alone ends nothing; at a limit on open files that leaves no room
        # for the signals' pipe, and with room to spare.
        for limit in (4, 1024):
            for key_first in (True, False):
                with self.subTest(limit=limit, key_first=key_first):
                    run = LimitedRun(self, limit, None, answers=False)
                    run.wait_for(lambda: run.shows(PROMPT), "the report's prompt")
                    self.assertIn(LimitedRun.QUERY, run.output, "the query went out with the report")
                    run.wait_for(run.past_the_pause, "the report's pause to end")
                    if key_first:
                        run.type(b"x")
                        run.type(b"\x1b[?62;22c")
                    else:
                        run.type(b"\x1b[?62;22c")
                        run.wait_read("the answer")
                        run.wait_for_key_wait("the wait for a key after the answer")
                        self.assertIsNone(run.proc.poll(), "the answer is no key")
                        run.type(b"x")
                    self.assertEqual(run.wait_exit(), 1, "the key ended the report")

    def test_the_address_names_the_failing_operation_the_same_in_every_run(self):
        def load_failure(key_file):
            rig = self.rig(key_file=key_file)
            rig.start(after="> out.bin 2> err.txt")
            self.assertEqual(rig.wait_exit(), 1)
            return LOCATION.search(read(rig, "out.bin").decode("ascii", "replace")).group(0)

        def save_failure():
            rig = self.rig(key_file=DISTINCT_BINDINGS)
            os.chmod(rig.key_file_path(), 0o444)
            rig.start()
            rig.wait_for(rig.selection_screen_shown)
            rig.wait_for(lambda: rig.highlighted(1, 1))
            rig.send("F1")
            rows = self.wait_for_report(rig, "パス名が不適切です(ERR=75)", prompt=True)
            rig.answer_key_wait()
            self.assertEqual(rig.wait_exit(), 1)
            return LOCATION.search("\n".join(rows)).group(0)

        opening = [load_failure(None), load_failure(None)]
        reading = [load_failure(b"1,2\r\n"), load_failure(b"")]
        saving = save_failure()
        self.assertEqual(opening[0], opening[1], "the same failure, the same address")
        self.assertEqual(reading[0], reading[1], "a short file and an empty one: both fail reading a number")
        self.assertEqual(len({opening[0], reading[0], saving}), 3,
                         f"the open, the reading and the save each have their own: {opening[0]}, {reading[0]}, {saving}")

    def test_a_read_only_key_file_fails_the_save_and_stays_as_it_was(self):
        rig = self.rig(key_file=DISTINCT_BINDINGS)
        os.chmod(rig.key_file_path(), 0o444)
        rig.start(after="2> err.txt")
        rig.wait_for(rig.selection_screen_shown)
        rig.wait_for(lambda: rig.highlighted(1, 1))
        rig.send("F1")
        rows = self.wait_for_report(rig, "パス名が不適切です(ERR=75)", prompt=True)
        # The report follows on the console below the screen, which scrolls up to make room:
        # the selection screen stays above it, uncleared.
        r = report_rows(rows, "パス名が不適切です(ERR=75)")
        self.assertTrue(any(row.startswith("1.save 2.終了") for row in rows[:r]), "\n".join(rows))
        self.assertTrue(any("ＢＯＭ　" in row for row in rows[:r]), "the action labels still stand")
        rig.answer_key_wait()
        self.assertEqual(rig.wait_exit(), 1, "a save that did not happen is no success")
        self.assertEqual(read(rig, "err.txt"), b"tarv: plv_key.dat: Permission denied (error 75); "
                                               b"not saved: the file holds what it held before\n")
        self.assertEqual(rig.read_key_file(), DISTINCT_BINDINGS)
        self.assertEqual(stat.S_IMODE(os.stat(rig.key_file_path()).st_mode), 0o444)
        self.assertEqual(sorted(n for n in os.listdir(rig.directory) if n not in ("tmux.sock", "err.txt")),
                         ["plv_key.dat"], "no fresh file left beside it")

    def test_every_other_end_is_a_success_with_nothing_on_standard_error(self):
        for key, why in (("F2", "F2"), ("C-c", "STOP"), ("F1", "a save that worked")):
            with self.subTest(why):
                rig = self.rig(key_file=DISTINCT_BINDINGS)
                rig.start(after="2> err.txt")
                rig.wait_for(rig.selection_screen_shown)
                rig.wait_for(lambda: rig.highlighted(1, 1))
                rig.send(key)
                self.assertEqual(rig.wait_exit(), 0)
                self.assertEqual(read(rig, "err.txt"), b"")


if __name__ == "__main__":
    unittest.main()
