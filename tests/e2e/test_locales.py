"""tarv and plvkey in locales that are not UTF-8, from the built binaries.

A terminal set up for the PC-9801's own encoding, Shift-JIS (ja_JP.SJIS), or for EUC-JP
(ja_JP.eucJP) gets the screens and plvkey's text in that encoding, at the widths a UTF-8
terminal shows them; the terminal here is a pseudo-terminal replayed by python3-pyte after
Python's own decoder for that encoding. Any other locale (C, Latin-1) gets UTF-8 and, once
tarv has ended, one English line on standard error saying how to run it in UTF-8.

The Japanese locales are made with localedef into a temporary directory (LOCPATH), which
needs neither root nor an installed locale; without localedef or its sources this skips.
"""

import codecs
import json
import os
import shutil
import subprocess
import tempfile
import unicodedata
import unittest

import pyte

from pty_rig import PtyRun
from rig_common import DISTINCT_BINDINGS, build_directory, tarv_binary, tool_directory

F2 = b"\x1bOQ"
PLAYERS = " " * 19 + "１Ｐ" + " " * 16 + "２Ｐ"
MENU = "1.save 2.終了"

# (locale, localedef's charmap, Python's codec for it)
JAPANESE = [("ja_JP.SJIS", "SHIFT_JIS", "shift_jis"), ("ja_JP.eucJP", "EUC-JP", "euc_jp")]
LATIN1 = ("en_US.ISO-8859-1", "ISO-8859-1")

LOCALE_VARIABLES = ("LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE")


def make_locales(directory):
    """Generates the Japanese locales (and a Latin-1 one) into `directory`; raises SkipTest
    with the reason when they cannot be made."""
    if shutil.which("localedef") is None:
        raise unittest.SkipTest("localedef is missing: scripts/install-deps installs locales")
    for name, charmap in [(n, c) for n, c, _ in JAPANESE] + [LATIN1]:
        source = name.split(".")[0]
        done = subprocess.run(["localedef", "--no-warnings=ascii", "-i", source, "-f", charmap,
                               os.path.join(directory, name)], capture_output=True, text=True, timeout=120)
        if done.returncode != 0 or not os.path.isdir(os.path.join(directory, name)):
            raise unittest.SkipTest(f"localedef could not make {name}: {done.stderr.strip()}")


def locale_environment(locpath, **variables):
    """The environment with only `variables` naming the locale, and its locales from `locpath`."""
    env = {k: v for k, v in os.environ.items() if k not in LOCALE_VARIABLES}
    env.update(LOCPATH=locpath, TERM="xterm", **variables)
    return env


def width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


class DecodingRun(PtyRun):
    """A pseudo-terminal whose terminal reads the program's bytes in `codec` (None: UTF-8)."""

    def __init__(self, argv, codec=None, **kwargs):
        self.codec = codec
        super().__init__(argv, **kwargs)

    def before_start(self):
        if self.codec:
            decoder = codecs.getincrementaldecoder(self.codec)("strict")
            text_stream = pyte.Stream(self.screen)

            class Decoding:
                @staticmethod
                def feed(data):
                    text_stream.feed(decoder.decode(data))

            self.stream = Decoding()

    def row(self, r):
        return "".join(self.screen.buffer[r - 1][c].data for c in range(self.screen.columns)).rstrip(" ")


class LocaleTestCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.locales = tempfile.TemporaryDirectory(prefix="tarv-locales-")
        try:
            make_locales(cls.locales.name)
        except unittest.SkipTest:
            cls.locales.cleanup()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.locales.cleanup()

    def environment(self, **variables):
        return locale_environment(self.locales.name, **variables)


class TarvInLocalesTest(LocaleTestCase):
    def run_tarv(self, env, codec=None, key_file=DISTINCT_BINDINGS):
        directory = tool_directory("tarv-locale-", key_file)
        self.addCleanup(shutil.rmtree, directory, True)
        run = DecodingRun([tarv_binary()], codec=codec, cwd=directory, env=env)
        self.addCleanup(run.close)
        return run

    def test_the_screens_go_out_in_the_japanese_locales_encoding(self):
        for name, charmap, codec in JAPANESE:
            with self.subTest(locale=name):
                run = self.run_tarv(self.environment(LANG=name), codec)
                run.wait_for(lambda: run.shows("２Ｐ"), "the selection screen")
                self.assertEqual(run.row(4), PLAYERS, "the same columns as in UTF-8")
                self.assertEqual(run.row(6), " " * 19 + "タイム　" + " " * 12 + "タイム　")
                self.assertEqual(run.row(25), MENU)
                self.assertIn("１Ｐ".encode(codec), bytes(run.output))
                self.assertNotIn("１Ｐ".encode("utf-8"), bytes(run.output), "no UTF-8")
                run.type(F2)
                self.assertEqual(run.wait_exit(), 0)
                self.assertEqual([run.row(1), run.row(2)], ["Plovrin tarv ver 1.00 by Dravo.N", "end program"])
                self.assertNotIn(b"locale", bytes(run.output), "no word about the locale: the screens spoke it")

    def test_the_error_report_too(self):
        for name, charmap, codec in JAPANESE:
            with self.subTest(locale=name):
                run = self.run_tarv(self.environment(LANG=name), codec, key_file=None)
                run.wait_for(lambda: run.shows("何かキーを押してください"), "the report's prompt")
                self.assertTrue(run.shows("ファイルが見つかりません(ERR=53)"), run.describe())
                run.wait_for_key_wait()
                run.type(b"\r")
                self.assertEqual(run.wait_exit(), 1)
                self.assertIn(b"tarv: plv_key.dat: open of the key file failed: No such file or directory (error 53)",
                              bytes(run.output))

    def test_any_other_locale_gets_utf8_and_a_line_saying_so_at_the_end(self):
        cases = [
            ({"LC_ALL": "C"}, "ANSI_X3.4-1968", "LC_ALL", "LC_ALL=C: the variable that decides is the one to change"),
            ({"LANG": "C"}, "ANSI_X3.4-1968", "LANG", "LANG=C"),
            ({"LANG": "POSIX"}, "ANSI_X3.4-1968", "LANG", "POSIX"),
            ({"LANG": LATIN1[0]}, "ISO-8859-1", "LANG", "a Latin-1 locale"),
            ({"LANG": "xx_XX.ISO-8859-15"}, "ISO-8859-15", "LANG", "a locale that is not installed: its name's codeset"),
        ]
        for variables, codeset, variable, why in cases:
            with self.subTest(why=why):
                run = self.run_tarv(self.environment(**variables))
                run.wait_for(lambda: run.shows("２Ｐ"), "the selection screen")
                self.assertEqual(run.row(4), PLAYERS, "UTF-8, as most terminals are")
                self.assertNotIn(b"locale", bytes(run.output), "nothing said before the end")
                run.type(F2)
                self.assertEqual(run.wait_exit(), 0)
                notice = (f"tarv: the locale's character encoding is {codeset}, not UTF-8: the screens were "
                          f"written in UTF-8; if they looked wrong, run tarv with {variable}=C.UTF-8")
                self.assertEqual(bytes(run.output).count(b"tarv: "), 1, "one line")
                self.assertIn(notice.encode(), bytes(run.output).replace(b"\r\n", b""))
        with self.subTest(why="a UTF-8 locale"):
            run = self.run_tarv(self.environment(LANG="C.UTF-8"))
            run.wait_for(lambda: run.shows("２Ｐ"), "the selection screen")
            run.type(F2)
            self.assertEqual(run.wait_exit(), 0)
            self.assertNotIn(b"tarv: ", bytes(run.output), "no line")


class PlvkeyInLocalesTest(LocaleTestCase):
    def setUp(self):
        self.binary = os.path.join(build_directory(), "plvkey")
        self.tmp = tempfile.TemporaryDirectory(prefix="plvkey-locale-")
        self.addCleanup(self.tmp.cleanup)
        self.assertEqual(self.plvkey("init", LANG="C.UTF-8").returncode, 0)

    def plvkey(self, *args, **variables):
        env = dict(self.environment(**variables), COLUMNS="80")
        return subprocess.run([self.binary, *args], cwd=self.tmp.name, env=env, capture_output=True, timeout=30)

    def test_text_goes_out_in_the_locales_encoding_at_the_same_widths(self):
        for args in (("show",), ("show", "--keyboard"), ("keys",), ("init", "--help")):
            utf8 = self.plvkey(*args, LANG="C.UTF-8").stdout.decode("utf-8").splitlines()
            for name, charmap, codec in JAPANESE:
                with self.subTest(args=args, locale=name):
                    done = self.plvkey(*args, LANG=name)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    lines = done.stdout.decode(codec).splitlines()  # strictly: no byte outside it
                    self.assertEqual([width(line) for line in lines], [width(line) for line in utf8])
        table = self.plvkey("show", LANG="ja_JP.SJIS").stdout.decode("shift_jis")
        self.assertIn("タイム", table)

    def test_messages_too_and_json_stays_utf8(self):
        for name, charmap, codec in JAPANESE:
            with self.subTest(locale=name):
                missing = self.plvkey("check", "missing.dat", LANG=name)
                self.assertEqual(missing.returncode, 3)
                self.assertIn("ファイルが見つかりません", missing.stderr.decode(codec))
                data = json.loads(self.plvkey("show", "--json", LANG=name).stdout.decode("utf-8"))
                self.assertEqual(data["bindings"][0]["label"], "タイム")


if __name__ == "__main__":
    unittest.main()
