"""plvkey, the built binary, on real key files in a temporary directory.

What only the real process shows: exit codes, which stream a text goes to, UTF-8 output
whatever the locale, the bytes written to disk, and that nothing from outside reaches the
terminal raw. TARV_BUILD_DIR (set by CTest) holds the binary; plvkey_rig.py runs it.
"""

import json
import os
import resource
import subprocess
import unittest

from plvkey_rig import PlvkeyTestCase
from rig_common import KEY_FILE, tarv_binary

DEFAULT_LAYOUT = (b"2,1\r\n5,2\r\n5,4\r\n3,64\r\n2,2\r\n3,128\r\n3,32\r\n5,8\r\n0,0\r\n"
                  b"9,64\r\n9,4\r\n9,8\r\n7,32\r\n7,4\r\n7,16\r\n7,8\r\n9,16\r\n")

# A key file a user might have: several-key masks, a shared key, odd values, extra blanks,
# a spacer line whose numbers differ and a line after the 17th.
ODD_FILE = (b"5,6\r\n5,4\r\n3.5,2\r\n7,300\r\n2,0\r\n10,129\r\n7,4\r\n14,17\r\n1 , 2\r\n"
            b"7,4\r\n9,4\r\n9,8\r\n7,32\r\n1E7,4\r\n7,16\r\n7,8\r\n9,16\r\n99,99\r\n")


class ShowTest(PlvkeyTestCase):
    def test_table_names_keys_and_flags_odd_bindings_in_any_locale(self):
        self.write(ODD_FILE)
        done = self.run_plvkey("show")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, b"")
        text = done.stdout.decode("utf-8")  # UTF-8 even under LANG=C
        rows = {line.split()[2]: line for line in text.splitlines()[3:11]}
        cases = [
            ("time", "Z + X", "5,6", True, "a several-bit mask names both keys; X is shared"),
            ("bomb", "?", "3.5,2", True, "a group that is not whole"),
            ("up", "(none)", "2,0", True, "a mask of 0 names no key"),
            ("right", "KP . + ?", "10,129", True, "bit 7 of group 10 is no key"),
            ("left", "↑", "7,4", False, "both players on ↑ is only a note"),
            ("rotate", "SHIFT + CTRL", "14,17", False, "two modifier keys held at a capture"),
        ]
        for action, keys, numbers, flagged, why in cases:
            with self.subTest(action=action, why=why):
                row = rows[action]
                self.assertIn(keys, row)
                self.assertIn(numbers, row)
                self.assertEqual(row.split(numbers)[1].lstrip().startswith("!"), flagged, row)
        self.assertIn("spacer (line 9): 2", text, "the second number of line 9 is the one kept")
        self.assertIn("1P time and 1P laser share the key X", text)
        self.assertIn("2P up: the group 1E+07 is not a key group", text)
        self.assertIn("1P left and 2P time share the key ↑", text)

    def test_json_has_the_documented_keys(self):
        self.write(ODD_FILE)
        done = self.run_plvkey("show", "--json", KEY_FILE)
        self.assertEqual(done.returncode, 0, done.stderr)
        data = json.loads(done.stdout.decode("utf-8"))
        self.assertEqual(data["format"], 1)
        self.assertEqual(data["file"], KEY_FILE)
        self.assertEqual(data["spacer"], 2)
        self.assertEqual(len(data["bindings"]), 16)
        first = data["bindings"][0]
        self.assertEqual(set(first), {"player", "row", "action", "label", "group", "mask", "keys", "valid"})
        self.assertEqual((first["player"], first["row"], first["action"], first["label"]), (1, 1, "time", "タイム"))
        self.assertEqual([k["name"] for k in first["keys"]], ["Z", "X"])
        self.assertEqual(first["keys"][0], {"code": 0x29, "group": 5, "mask": 2, "legend": "Z", "name": "Z"})
        self.assertTrue(first["valid"])
        by_place = {(b["player"], b["action"]): b for b in data["bindings"]}
        self.assertEqual(by_place[(1, "bomb")]["group"], 3.5)
        self.assertFalse(by_place[(1, "bomb")]["valid"])
        self.assertEqual(by_place[(2, "up")]["group"], 1e7)
        self.assertEqual([k["legend"] for k in by_place[(1, "left")]["keys"]], ["↑"])
        kinds = [p["kind"] for p in data["problems"]]
        self.assertEqual(kinds, ["not-a-group", "not-a-mask", "no-key", "keyless-bits", "not-a-group", "shared-key"])
        shared = data["problems"][-1]
        self.assertEqual([(b["player"], b["action"]) for b in shared["bindings"]], [(1, "time"), (1, "laser")])
        self.assertEqual([k["name"] for k in shared["keys"]], ["X"])
        self.assertEqual([n["kind"] for n in data["notes"]], ["both-players"])

    def test_json_of_a_hostile_file_name_stays_valid_json(self):
        name = "k\x1b[2J\"\\.dat"
        self.write(DEFAULT_LAYOUT, name)
        done = self.run_plvkey("show", "--json", name)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertNotIn(b"\x1b", done.stdout)
        self.assertEqual(json.loads(done.stdout)["file"], name)


    def test_a_file_the_user_may_not_read_is_permission_denied(self):
        path = self.write(DEFAULT_LAYOUT)
        os.chmod(path, 0o200)
        argv = [self.binary, "show", path]
        if os.geteuid() == 0:
            # Root reads any file: the command runs as nobody, for whom the file is closed.
            os.chmod(self.dir, 0o755)
            argv = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *argv]
        done = subprocess.run(argv, env=dict(os.environ, LANG="C", LC_ALL="C"), capture_output=True,
                              timeout=30, check=False)
        self.assertEqual(done.returncode, 3, done.stderr)
        self.assertEqual(done.stdout, b"")
        self.assertEqual(done.stderr.decode(),
                         f"plvkey: {path}: パス名が不適切です(ERR=75): open of the key file failed: Permission denied\n")

    def test_another_users_link_in_a_shared_directory_is_not_read_through(self):
        # Root in /tmp: a link there that another user made leads wherever that user likes,
        # so it is not followed, whatever the kernel's own rule (fs.protected_symlinks) says.
        if os.geteuid() != 0:
            self.skipTest("needs root, to read a root-only file and give a link to another user")
        secret = self.write(ODD_FILE, "root-only")
        os.chmod(secret, 0o600)
        shared = self.path("shared")
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        os.symlink(secret, os.path.join(shared, KEY_FILE))
        os.lchown(os.path.join(shared, KEY_FILE), 65534, 65534)
        for command in ("show", "check", "set"):
            with self.subTest(command=command):
                args = [command] + (["1p", "bomb", "Z"] if command == "set" else [])
                done = subprocess.run([self.binary, *args], cwd=shared, env=dict(os.environ, LANG="C", LC_ALL="C"),
                                      capture_output=True, timeout=30, check=False)
                self.assertEqual(done.returncode, 3, done.stderr)
                self.assertEqual(done.stdout, b"", "nothing of the file is shown")
                self.assertEqual(done.stderr.decode(), "plvkey: plv_key.dat: パス名が不適切です(ERR=75): "
                                                       "open of the key file failed: another user's link in a "
                                                       "world-writable sticky directory is not followed\n")
                self.assertEqual(self.read("root-only"), ODD_FILE)


class OutputTest(PlvkeyTestCase):
    def test_output_that_cannot_be_written_exits_5_with_the_systems_reason(self):
        self.write(DEFAULT_LAYOUT)
        for args in (("show",), ("show", "--svg", "-"), ("keys",)):
            with self.subTest(args=args), open("/dev/full", "wb") as full:
                done = subprocess.run([self.binary, *args], cwd=self.dir, env=dict(os.environ, LANG="C", LC_ALL="C"),
                                      stdout=full, stderr=subprocess.PIPE, timeout=30, check=False)
                self.assertEqual(done.returncode, 5, done.stderr)
                self.assertEqual(done.stderr, b"plvkey: the output could not be written: No space left on device\n")

    def test_svg_to_dev_stdout_goes_down_the_pipe_alone(self):
        self.write(DEFAULT_LAYOUT)
        printed = self.run_plvkey("show", "--svg", "-")
        done = self.run_plvkey("show", "--svg", "/dev/stdout")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertTrue(printed.stdout.endswith(b"</svg>\n"))
        self.assertEqual(done.stdout, printed.stdout, "the picture and nothing after it")


class CheckTest(PlvkeyTestCase):
    def test_exit_codes(self):
        self.write(DEFAULT_LAYOUT, "clean.dat")
        self.write(ODD_FILE, "odd.dat")
        self.write(b"1,2\r\n3,4\r\n", "short.dat")
        self.write(DEFAULT_LAYOUT.replace(b"7,4\r\n", b"2,2\r\n"), "noted.dat")  # 2P up = W, like 1P up
        cases = [
            ("clean.dat", 0, b"clean.dat: no problems\n", b"", "the default layout is clean"),
            ("noted.dat", 0, None, b"", "a key of both players is a note only"),
            ("odd.dat", 1, None, b"", "problems found"),
            ("missing.dat", 3, b"", "plvkey: missing.dat: ファイルが見つかりません(ERR=53): open of the key file failed: "
             "No such file or directory\nplvkey: 'plvkey init' writes the default layout\n".encode(), "no file"),
            ("short.dat", 3, b"", "plvkey: short.dat: ファイルの終わりに達しました(ERR=62): end of file: the file ends "
             "before its 34th number\n".encode(), "too short: tarv's English sentence too"),
            (".", 3, b"", "plvkey: .: パス名が不適切です(ERR=75): open of the key file failed: Is a directory\n".encode(),
             "a directory"),
        ]
        for name, code, out, err, why in cases:
            with self.subTest(name=name, why=why):
                done = self.run_plvkey("check", name)
                self.assertEqual(done.returncode, code, done.stderr)
                if out is not None:
                    self.assertEqual(done.stdout, out)
                self.assertEqual(done.stderr, err)

    def test_usage_errors_exit_2_on_standard_error(self):
        for args in [(), ("frob",), ("show", "--force"), ("set", "1p", "bomb"), ("set", "1p", "bomb", "F11"),
                     ("set", "3p", "bomb", "Z"), ("set", "1p", "bomb", "A", "Z")]:
            with self.subTest(args=args):
                self.write(ODD_FILE)
                done = self.run_plvkey(*args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                self.assertTrue(done.stderr.startswith(b"plvkey: "), done.stderr)
                self.assertEqual(self.read(), ODD_FILE, "nothing is written on a usage error")


class SetTest(PlvkeyTestCase):
    def test_set_writes_the_tools_bytes_and_keeps_every_other_number(self):
        self.write(ODD_FILE)
        done = self.run_plvkey("set", "2p", "bomb", "Z")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, b"2P bomb: Z (5,2)\n")
        # The tool's save: numbers in its own form, the spacer twice, the 18th line gone.
        self.assertEqual(self.read(), b"5,6\r\n5,4\r\n3.5,2\r\n7,300\r\n2,0\r\n10,129\r\n7,4\r\n14,17\r\n2,2\r\n"
                                      b"7,4\r\n9,4\r\n5,2\r\n7,32\r\n1E+07,4\r\n7,16\r\n7,8\r\n9,16\r\n")
        self.assertEqual(self.run_plvkey("show").returncode, 0, "the result reads back")

    def test_set_keeps_the_files_mode(self):
        self.write(DEFAULT_LAYOUT)
        os.chmod(self.path(), 0o640)
        self.assertEqual(self.run_plvkey("set", "1", "8", "kp7", "--file", KEY_FILE).returncode, 0)
        self.assertEqual(os.stat(self.path()).st_mode & 0o777, 0o640)
        self.assertIn(b"\r\n8,4\r\n0,0\r\n", self.read(), "1P rotate on KP 7 (group 8, mask 4)")

    def test_escape_bytes_in_arguments_never_reach_the_terminal(self):
        self.write(DEFAULT_LAYOUT)
        for args in [("set", "1p", "up", "\x1b]0;x\x07"), ("set", "\x9b31m", "up", "Z"),
                     ("show", "no\x1b[2Jfile"), ("init", "--\x1bx")]:
            with self.subTest(args=args):
                done = self.run_plvkey(*args)
                self.assertNotEqual(done.returncode, 0)
                for stream in (done.stdout, done.stderr):
                    text = stream.decode("utf-8")  # strict: what is shown is valid UTF-8
                    controls = [c for c in text if c != "\n" and (ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F)]
                    self.assertEqual(controls, [], text)


class InitTest(PlvkeyTestCase):
    def test_init_writes_the_default_and_never_replaces_without_force(self):
        done = self.run_plvkey("init")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.read(), DEFAULT_LAYOUT)
        self.assertIn("↓", done.stdout.decode("utf-8"), "it shows the layout it wrote")

        self.write(ODD_FILE)
        refused = self.run_plvkey("init")
        self.assertEqual(refused.returncode, 4)
        self.assertIn(b"--force", refused.stderr)
        self.assertEqual(self.read(), ODD_FILE)

        forced = self.run_plvkey("init", "--force")
        self.assertEqual(forced.returncode, 0, forced.stderr)
        self.assertEqual(self.read(), DEFAULT_LAYOUT)


class OutOfMemoryTest(PlvkeyTestCase):
    def test_too_little_memory_is_said_plainly_at_any_limit(self):
        # Under ever lower limits on the address space (ulimit -v), down to one the dynamic
        # loader itself cannot start under: plvkey and tarv work, or say in one plain line
        # that memory ran short, with status 71; never an exception's name, never an abort,
        # never the status of their own faults, 70.
        self.write(DEFAULT_LAYOUT)
        tarv = tarv_binary()
        runs = {
            "plvkey show --svg": [os.path.abspath(self.binary), "show", "--svg", self.path("out.svg")],
            "plvkey set": [os.path.abspath(self.binary), "set", "1p", "time", "W"],
            "tarv": [tarv],
        }
        for what, argv in runs.items():
            with self.subTest(what):
                said = 0
                for kilobytes in range(16000, 2000, -25):
                    def limit(kb=kilobytes):
                        resource.setrlimit(resource.RLIMIT_AS, (kb * 1024, kb * 1024))
                    done = subprocess.run(argv, cwd=self.dir, stdin=subprocess.DEVNULL, capture_output=True,
                                          preexec_fn=limit, timeout=30, check=False)
                    errors = done.stderr.decode(errors="replace")
                    if done.returncode == 127:
                        break  # the loader's own failure: lower limits start nothing
                    self.assertIn(done.returncode, (0, 71), f"{kilobytes} KB: {errors}")
                    if done.returncode == 71:
                        name = "tarv" if argv[0] == tarv else "plvkey"
                        self.assertEqual(errors, f"{name}: not enough memory (a limit such as ulimit -v may be too "
                                                 "low)\n", f"{kilobytes} KB")
                        said += 1
                self.assertGreater(said, 0, "some limit left too little memory to run")


class HelpTest(PlvkeyTestCase):
    def test_help_and_version_go_to_standard_output(self):
        for args in [("--help",), ("-h",), ("help",), ("show", "--help"), ("check", "-h"), ("set", "--help"),
                     ("init", "--help"), ("keys", "--help"), ("--version",)]:
            with self.subTest(args=args):
                done = self.run_plvkey(*args)
                self.assertEqual(done.returncode, 0)
                self.assertEqual(done.stderr, b"")
                self.assertTrue(done.stdout.startswith(b"Usage: plvkey") or args == ("--version",), done.stdout)
        self.assertRegex(self.run_plvkey("--version").stdout.decode(), r"^plvkey \(tarv\) \d+\.\d+\.\d+\n$")

    def test_keys_lists_every_key_once(self):
        done = self.run_plvkey("keys")
        self.assertEqual(done.returncode, 0)
        lines = done.stdout.decode("utf-8").splitlines()[1:]
        self.assertEqual(len(lines), 104, "0x00-0x74 less the 15 codes without a key")
        self.assertIn("0x72  14     4     カナ       KANA", lines, "legend and ASCII name")
        self.assertIn("0x10  2      1     Q", lines, "no ASCII name where the legend is ASCII")


if __name__ == "__main__":
    unittest.main()
