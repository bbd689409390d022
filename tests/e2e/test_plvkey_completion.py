"""The bash completions of plvkey and tarv as they are installed: bash loads the files from
share/bash-completion/completions of a cmake --install prefix, with that prefix's plvkey
and tarv on PATH, and completes commands, options, players, actions, key names, files, disk
images and the key files in them, whatever quotes, backslashes or ~ the image's name is
typed with.

The completions are asked of the completion function the way bash asks it (COMP_WORDS,
COMP_CWORD), and once through bash-completion's loader in an interactive bash in tmux,
pressing Tab, as a user does.
"""

import os
import re
import shlex
import shutil
import subprocess
import tempfile
import unittest

from disk_image_files import DiskImage, tools_missing
from rig_common import DISTINCT_BINDINGS, build_directory
from tarv_rig import TarvRig

COMMANDS = ["check", "help", "init", "keys", "set", "show"]
ACTIONS = ["time", "laser", "bomb", "down", "up", "right", "left", "rotate"]
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"


def setUpModule():
    global PREFIX, COMPLETION, TMP
    TMP = tempfile.TemporaryDirectory(prefix="tarv-completion-")
    PREFIX = os.path.join(TMP.name, "prefix")
    done = subprocess.run(["cmake", "--install", build_directory(), "--prefix", PREFIX],
                          capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise AssertionError(done.stdout + done.stderr)
    COMPLETION = os.path.join(PREFIX, "share", "bash-completion", "completions", "plvkey")


def tearDownModule():
    TMP.cleanup()


def floppy_with_key_file(test, directory, name):
    """A floppy image `name` in `directory` holding GAME/PLV_KEY.DAT; `test` skips where no
    image can be made."""
    reason = tools_missing()
    if reason:
        test.skipTest(reason)
    return DiskImage.floppy(directory, DISTINCT_BINDINGS, name=name).path


def complete_words(words, cwd, path=None, home=None):
    """The candidates bash's completion offers for the command line of `words` (as bash
    hands them over, quotes and all; the first is the program), the cursor in the last,
    sorted."""
    program = os.path.basename(words[0])
    completions = os.path.dirname(COMPLETION)
    script = (f". {shlex.quote(os.path.join(completions, program))}\n"
              f"COMP_WORDS=({' '.join(shlex.quote(w) for w in words)})\n"
              f"COMP_CWORD={len(words) - 1}\n"
              f"_{program} {program}\n"
              "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
    env = dict(os.environ, PATH=(path or os.path.join(PREFIX, "bin")) + ":/usr/bin:/bin")
    if home:
        env["HOME"] = home
    done = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], cwd=cwd, env=env,
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"bash: {done.stderr}")
    return sorted(word for word in done.stdout.split("\n") if word)


def complete(line, cwd, path=None):
    """The candidates bash's completion of plvkey offers for `line`, the cursor at its end,
    sorted. A line ending in a blank completes a new word."""
    words = shlex.split(line)
    if line.endswith(" "):
        words.append("")
    # bash splits a word at "=" and ":" for completion (COMP_WORDBREAKS): --file=x is
    # --file, =, x; 2:GAME is 2, :, GAME.
    split = []
    for word in words:
        if word.startswith("--") and "=" in word:
            name, _, value = word.partition("=")
            pieces = [name, "="] + ([value] if value else [])
        else:
            pieces = [word]
        for piece in pieces:
            split += [part for part in re.split(r"(:)", piece) if part] or [piece]
    script = (f". {shlex.quote(COMPLETION)}\n"
              f"COMP_WORDS=({' '.join(shlex.quote(w) for w in split)})\n"
              f"COMP_CWORD={len(split) - 1}\n"
              f"COMP_LINE={shlex.quote(line)}\nCOMP_POINT=${{#COMP_LINE}}\n"
              "_plvkey plvkey\n"
              "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
    env = dict(os.environ, PATH=(path or os.path.join(PREFIX, "bin")) + ":/usr/bin:/bin")
    done = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], cwd=cwd, env=env,
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"bash: {done.stderr}")
    return sorted(word for word in done.stdout.split("\n") if word)


class CompletionTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarv-completion-cwd-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        for name in ("plv_key.dat", "plan.txt"):
            open(os.path.join(self.dir, name), "w").close()

    def test_installed_where_bash_completion_looks(self):
        self.assertTrue(os.path.isfile(COMPLETION), COMPLETION)

    def test_completions(self):
        # (line, candidates, why)
        cases = [
            ("plvkey ", COMMANDS, "the commands, from plvkey's help"),
            ("plvkey s", ["set", "show"], "commands by their start"),
            ("plvkey -", ["--help", "--version", "-h"], "plvkey's own options"),
            ("plvkey help ", COMMANDS, "help takes a command"),
            ("plvkey init --f", ["--file", "--force"], "a command's options, from its help"),
            ("plvkey show ", ["plan.txt", "plv_key.dat"], "show's FILE"),
            ("plvkey show plv_key.dat ", [], "show takes one file"),
            ("plvkey show --file pl", ["plan.txt", "plv_key.dat"], "--file takes a file"),
            ("plvkey show --file=plv", ["plv_key.dat"], "--file=NAME"),
            ("plvkey keys ", [], "keys takes nothing"),
            ("plvkey set ", ["1p", "2p"], "set's player"),
            ("plvkey set 2p ", sorted(ACTIONS), "then the action"),
            ("plvkey set 2p b", ["bomb"], "an action by its start"),
            ("plvkey set 2p bomb RO", ["ROLLDOWN", "ROLLUP"], "key legends without their blank"),
            ("plvkey set 2p bomb ro", ["rolldown", "rollup"], "names typed in lower case"),
            ("plvkey set 2p bomb KP7", ["KP7"], "keypad keys as set takes them"),
            ("plvkey set 2p bomb KA", ["KANA"], "a key's ASCII name, not its legend"),
            ("plvkey set 1p rotate SHIFT C", ["C", "CAPS", "COPY", "CTRL"], "more keys after a key"),
            ("plvkey set --file plv_key.dat 1p ", sorted(ACTIONS), "an option's value is no operand"),
            ("plvkey set 1p bomb Z --file ", ["plan.txt", "plv_key.dat"], "set's --file"),
        ]
        for line, expected, why in cases:
            with self.subTest(why, line=line):
                self.assertEqual(complete(line, self.dir), expected)

    def test_show_offers_its_options(self):
        self.assertEqual(complete("plvkey show --", self.dir),
                         ["--emulator", "--file", "--help", "--image", "--json", "--keyboard", "--path", "--svg"],
                         "not init's --force")
        self.assertEqual(complete("plvkey check --emulator np", self.dir), ["np2kai"], "--emulator takes a name")
        self.assertEqual(complete("plvkey show --svg pla", self.dir), ["plan.txt"], "--svg takes a file")
        self.assertEqual(complete("plvkey show --keyboard pl", self.dir), ["plan.txt", "plv_key.dat"],
                         "--keyboard takes none: the key file follows")

    def fake_plvkey(self, script):
        """A directory with a plvkey that runs `script` (sh) first, then the real one."""
        bin_dir = os.path.join(self.dir, "bin")
        os.mkdir(bin_dir)
        real = os.path.join(PREFIX, "bin", "plvkey")
        with open(os.path.join(bin_dir, "plvkey"), "w") as f:
            f.write("#!/bin/sh\n" + script + f"exec {shlex.quote(real)} \"$@\"\n")
        os.chmod(os.path.join(bin_dir, "plvkey"), 0o755)
        return bin_dir

    def test_an_image_and_the_key_files_in_it(self):
        if any(shutil.which(tool) is None for tool in ("mkfs.fat", "mmd")):
            self.skipTest("needs mkfs.fat and mtools (scripts/install-deps installs them)")
        for name in ("DISK.HDI", "old.d88"):
            open(os.path.join(self.dir, name), "w").close()
        os.mkdir(os.path.join(self.dir, "images"))
        image = os.path.join(self.dir, "disk.hdm")
        subprocess.run(["mkfs.fat", "-C", "-F", "12", "-S", "1024", "-s", "1", "-f", "2", "-R", "1", "-r", "192",
                        "-M", "0xFE", "-g", "2/8", image, "1232"], check=True, capture_output=True)
        env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
        for folder in ("GAME", "OLD"):
            subprocess.run(["mmd", "-i", image, "::" + folder], check=True, capture_output=True, env=env)
        plvkey = os.path.join(PREFIX, "bin", "plvkey")
        subprocess.run([plvkey, "init", "--image", image, "--path", "GAME/PLV_KEY.DAT"], check=True,
                       capture_output=True)
        cases = [
            ("plvkey show --image ", ["DISK.HDI", "disk.hdm", "images", "old.d88"], "image files and folders"),
            ("plvkey set 2p bomb Z --image=d", ["disk.hdm"], "--image=IMAGE"),
            ("plvkey show --image disk.hdm --path ", ["GAME/PLV_KEY.DAT"], "the key file plvkey finds"),
            ("plvkey show --path=", [], "no image named: nothing to look in"),
        ]
        for line, expected, why in cases:
            with self.subTest(why, line=line):
                self.assertEqual(complete(line, self.dir), expected)
        subprocess.run([plvkey, "init", "--image", image, "--path", "OLD/PLV_KEY.DAT"], check=True,
                       capture_output=True)
        cases = [
            ("plvkey check --image disk.hdm --path ", ["GAME/PLV_KEY.DAT", "OLD/PLV_KEY.DAT"],
             "several: the ones plvkey names"),
            ("plvkey init --force --image=disk.hdm --path=o", ["OLD/PLV_KEY.DAT"], "by their start, any case"),
        ]
        for line, expected, why in cases:
            with self.subTest(why, line=line):
                self.assertEqual(complete(line, self.dir), expected)

    def make_image(self, name):
        """A floppy image `name` in the test's directory holding GAME/PLV_KEY.DAT."""
        return floppy_with_key_file(self, self.dir, name)

    def test_the_path_in_an_image_named_with_quotes_backslashes_or_a_tilde(self):
        self.make_image("my disk.hdm")
        for typed in ("'my disk.hdm'", '"my disk.hdm"', "my\\ disk.hdm", "~/my\\ disk.hdm", "'~/my disk.hdm'"):
            expected = [] if typed.startswith("'~") else ["GAME/PLV_KEY.DAT"]
            for program in ("plvkey show", "tarv"):
                with self.subTest(program=program, image=typed):
                    words = program.split() + ["--image", typed, "--path", ""]
                    self.assertEqual(complete_words(words, self.dir, home=self.dir), expected,
                                     "a quoted ~ is no home" if not expected else "")

    def test_tarvs_options_and_their_values(self):
        self.make_image("disk.hdm")
        open(os.path.join(self.dir, "old.d88"), "w").close()
        cases = [
            (["tarv", ""], ["--emulator", "--help", "--image", "--path", "--version", "-h"], "tarv's options"),
            (["tarv", "--i"], ["--image"], "by their start"),
            (["tarv", "--image", ""], ["disk.hdm", "old.d88"], "--image takes an image file"),
            (["tarv", "--image", "=", "d"], ["disk.hdm"], "--image=IMAGE"),
            (["tarv", "--image", "disk.hdm", "--path", ""], ["GAME/PLV_KEY.DAT"], "the key file plvkey finds"),
            (["tarv", "--image", "disk.hdm", "--path", "=", "g"], ["GAME/PLV_KEY.DAT"], "--path=PATH, any case"),
            (["tarv", "--path", ""], [], "no image named: nothing to look in"),
            (["tarv", "--emulator", "np"], ["np2kai"], "--emulator takes an emulator's name"),
            (["tarv", "--image", "disk.hdm", ""], ["--emulator", "--help", "--image", "--path", "--version", "-h"],
             "no operands, only options"),
        ]
        for words, expected, why in cases:
            with self.subTest(why, words=words):
                self.assertEqual(complete_words(words, self.dir), expected)

    def test_a_partitions_number_before_the_path(self):
        # A hard disk whose key files lie on two partitions: plvkey names them with their
        # partitions' numbers, and bash breaks the word at the colon.
        named = ("plvkey: $3: パス名が不適切です(ERR=75): the image holds several files named PLV_KEY.DAT "
                 "(1:GAME\\\\PLV_KEY.DAT, 2:OLD\\\\PLV_KEY.DAT): name the key file with --path")
        bin_dir = self.fake_plvkey(f"if [ \"$1 $2\" = 'check --image' ]; then echo \"{named}\" >&2; exit 3; fi\n")
        open(os.path.join(self.dir, "disk.hdi"), "w").close()
        cases = [
            ("plvkey show --image disk.hdi --path ", ["1:GAME/PLV_KEY.DAT", "2:OLD/PLV_KEY.DAT"], "both"),
            ("plvkey show --image disk.hdi --path 2:", ["OLD/PLV_KEY.DAT"], "after the colon"),
            ("plvkey show --image disk.hdi --path=1:g", ["GAME/PLV_KEY.DAT"], "--path=N:PATH"),
            ("plvkey set 2p bomb : ", complete("plvkey set 2p bomb Z ", self.dir),
             "the colon key is a key, not a partition: more keys follow"),
        ]
        for line, expected, why in cases:
            with self.subTest(why, line=line):
                self.assertEqual(complete(line, self.dir, path=bin_dir), expected)

    def test_new_options_come_from_the_help(self):
        # A plvkey whose show has other options, one taking a file: the completion offers
        # them with no change of its own.
        bin_dir = os.path.join(self.dir, "bin")
        os.mkdir(bin_dir)
        real = os.path.join(PREFIX, "bin", "plvkey")
        with open(os.path.join(bin_dir, "plvkey"), "w") as f:
            f.write("#!/bin/sh\n"
                    "if [ \"$1 $2\" = 'help show' ]; then\n"
                    "  printf '%s\\n' 'Usage: plvkey show [FILE] [--table | --png PICTURE]' ''\n"
                    "  printf '%s\\n' '  --table          a table' '  --png PICTURE    a PNG picture'\n"
                    "  exit 0\n"
                    "fi\n"
                    f"exec {shlex.quote(real)} \"$@\"\n")
        os.chmod(os.path.join(bin_dir, "plvkey"), 0o755)
        self.assertEqual(complete("plvkey show --", self.dir, path=bin_dir),
                         ["--help", "--png", "--table"])
        self.assertEqual(complete("plvkey show --png pla", self.dir, path=bin_dir), ["plan.txt"])
        self.assertEqual(complete("plvkey show --table ", self.dir, path=bin_dir),
                         ["bin", "plan.txt", "plv_key.dat"], "--table takes no value: FILE follows")


@unittest.skipUnless(os.path.exists(BASH_COMPLETION) and shutil.which("tmux"),
                     "needs bash-completion and tmux (scripts/install-deps installs them)")
class InteractiveCompletionTest(unittest.TestCase):
    def test_tab_completes_in_an_interactive_bash(self):
        home = tempfile.mkdtemp(prefix="tarv-completion-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        rc = os.path.join(home, "bashrc")
        with open(rc, "w") as f:
            f.write(f". {BASH_COMPLETION}\nPS1='$ '\n")
        # tmux gives a pane the PATH of the client that asks for it, so the shell sets its own.
        shell = os.path.join(home, "shell")
        path = os.path.join(PREFIX, "bin") + ":/usr/bin:/bin"
        with open(shell, "w") as f:
            f.write(f"#!/bin/sh\nPATH={shlex.quote(path)} exec bash --noprofile --rcfile {shlex.quote(rc)} -i\n")
        os.chmod(shell, 0o755)
        env = {"HOME": home, "XDG_DATA_DIRS": os.path.join(PREFIX, "share") + ":/usr/share", "TERM": "screen"}
        with TarvRig(key_file=None, binary=shell, extra_env=env) as rig:
            rig.start()
            rig.wait_for(lambda: rig.text_rows()[0].startswith("$"), what="the prompt")
            rig.send_text("plvkey sh")
            rig.send("Tab")
            rig.wait_for(lambda: rig.text_rows()[0] == "$ plvkey show", what="show completed")
            rig.send_text("--js")  # the completed word ends with a blank
            rig.send("Tab")
            rig.wait_for(lambda: rig.text_rows()[0] == "$ plvkey show --json", what="--json completed")
            rig.send("C-u")
            rig.send_text("plvkey set 2p bo")
            rig.send("Tab")
            rig.wait_for(lambda: rig.text_rows()[0] == "$ plvkey set 2p bomb", what="bomb completed")
            # tarv's completion, loaded as plvkey's is, for the key file in an image whose
            # name is quoted.
            floppy_with_key_file(self, rig.directory, "my disk.hdm")
            rig.send("C-u")
            rig.send_text("tarv --image 'my disk.hdm' --path ")
            rig.send("Tab")
            rig.wait_for(lambda: rig.text_rows()[0] == "$ tarv --image 'my disk.hdm' --path GAME/PLV_KEY.DAT",
                         what="the key file in the image completed")


if __name__ == "__main__":
    unittest.main()
