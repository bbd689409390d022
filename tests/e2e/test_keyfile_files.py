"""The key file read and replaced by the real tool: every form a number may take is written
back in the tool's own form, and a save keeps what the file was (its mode, a link), creates
a missing file, on a full disk fails with the old file whole, and never writes through a
link that another user of a shared directory put in the key file's place."""

import grp
import os
import pwd
import shutil
import stat
import subprocess
import unittest

from fatal_report_rig import PROMPT, report_rows
from rig_common import DISTINCT_BINDINGS
from tarv_rig import TarvRig

ZERO_LINE = b"0,0\r\n"


def others_in(directory):
    return sorted(n for n in os.listdir(directory) if n not in ("tmux.sock", "plv_key.dat"))


def second_user(test):
    """A user made for this test and removed after it: (name, uid, gid). Skips the test
    where no user can be made."""
    if os.geteuid() != 0:
        test.skipTest("needs root: tarv runs as root and a second user is made for the test")
    if shutil.which("useradd") is None or shutil.which("setpriv") is None:
        test.skipTest("useradd or setpriv is missing: no second user can be made")
    name = f"tarvt{os.getpid()}"
    made = subprocess.run(["useradd", "--no-create-home", "--user-group", "--shell", "/usr/sbin/nologin", name],
                          capture_output=True, text=True)
    if made.returncode != 0:
        test.skipTest(f"useradd could not make a second user: {made.stderr.strip()}")
    test.addCleanup(subprocess.run, ["userdel", name], capture_output=True)
    entry = pwd.getpwnam(name)
    return name, entry.pw_uid, entry.pw_gid


def as_user(name, argv, cwd):
    subprocess.run(["setpriv", f"--reuid={name}", f"--regid={grp.getgrgid(pwd.getpwnam(name).pw_gid).gr_name}",
                    "--clear-groups", *argv], cwd=cwd, check=True, capture_output=True)


class KeyFileTest(unittest.TestCase):
    def rig(self, key_file=DISTINCT_BINDINGS):
        rig = TarvRig(key_file=key_file)
        self.addCleanup(rig.close)
        return rig

    def save_and_end(self, rig):
        rig.wait_for(rig.selection_screen_shown)
        rig.wait_for(lambda: rig.highlighted(1, 1))
        rig.send("F1")
        self.assertEqual(rig.wait_exit(), 0)

    def test_every_form_of_number_is_written_back_in_the_tools_form(self):
        source = (b"&H1F,\x82\x55\x82\x53\r\n"          # hexadecimal; full-width digits
                  b"1E2,1d2\r\n"                        # E and D exponents
                  b"12AB,\"64\"\r\n"                    # a number ended by letters; a quoted one
                  b"1.23456789,12345678\r\n"            # more digits than seven
                  b"-0.75 0.00000015\r\n"               # a blank for a comma
                  b"3,64\n1,2\n5,6\r\n"                 # LF-only line ends join digit runs
                  b"7,7\r\n"
                  b" 1 , 8\r\n"                         # the spacer: the second number
                  + ZERO_LINE * 7 + b"9,9"              # no line end after the last line
                  b"\r\n99,99\r\n\x1a junk")            # beyond the 34th number: not read
        expected = (b"31,64\r\n100,100\r\n12,0\r\n1.234568,1.234568E+07\r\n-.75,1.5E-07\r\n"
                    b"3,641\r\n25,6\r\n7,7\r\n8,8\r\n" + ZERO_LINE * 7 + b"9,9\r\n")
        rig = self.rig(key_file=source)
        rig.start()
        self.save_and_end(rig)
        self.assertEqual(rig.read_key_file(), expected)

    def test_a_key_file_named_in_capitals_is_read_and_saved_under_its_own_name(self):
        # As copied out of a disk image: DOS finds names by any case, and so does tarv.
        rig = self.rig(key_file=None)
        capitals = os.path.join(rig.directory, "PLV_KEY.DAT")
        with open(capitals, "wb") as f:
            f.write(DISTINCT_BINDINGS.replace(b"\r\n5,5\r\n", b"\r\n1,6\r\n"))
        rig.start()
        self.save_and_end(rig)
        self.assertEqual(sorted(n for n in os.listdir(rig.directory) if n != "tmux.sock"), ["PLV_KEY.DAT"],
                         "no second file beside it")
        with open(capitals, "rb") as f:
            self.assertEqual(f.read(), DISTINCT_BINDINGS.replace(b"\r\n5,5\r\n", b"\r\n6,6\r\n"))

    def test_two_key_files_whose_names_differ_only_by_case_are_refused(self):
        rig = self.rig()
        with open(os.path.join(rig.directory, "Plv_Key.Dat"), "wb") as f:
            f.write(DISTINCT_BINDINGS)
        rig.start(after="2> err.txt")
        rig.wait_for(lambda: "パス名が不適切です(ERR=75)" in rig.text_rows(), what="the report for error 75")
        self.assertFalse(rig.selection_screen_shown())
        rig.wait_for(lambda: PROMPT in rig.text_rows(), what="the prompt")
        rig.answer_key_wait()
        self.assertEqual(rig.wait_exit(), 1)
        with open(os.path.join(rig.directory, "err.txt"), "rb") as f:
            self.assertEqual(f.read(), b"tarv: plv_key.dat: Plv_Key.Dat and plv_key.dat differ only by case, and DOS "
                                       b"takes them for one name: keep one of them (error 75)\n")
        self.assertEqual(rig.read_key_file(), DISTINCT_BINDINGS, "neither is touched")

    def test_a_linked_key_file_stays_a_link_and_keeps_its_mode(self):
        rig = self.rig(key_file=None)
        os.mkdir(os.path.join(rig.directory, "store"))
        target = os.path.join(rig.directory, "store", "keys.dat")
        with open(target, "wb") as f:
            f.write(DISTINCT_BINDINGS.replace(b"\r\n5,5\r\n", b"\r\n1,6\r\n"))
        os.chmod(target, 0o640)
        os.symlink("store/keys.dat", rig.key_file_path())
        rig.start()
        self.save_and_end(rig)
        self.assertTrue(os.path.islink(rig.key_file_path()))
        self.assertEqual(os.readlink(rig.key_file_path()), "store/keys.dat")
        with open(target, "rb") as f:
            self.assertEqual(f.read(), DISTINCT_BINDINGS.replace(b"\r\n5,5\r\n", b"\r\n6,6\r\n"))
        self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o640)
        self.assertEqual(os.listdir(os.path.join(rig.directory, "store")), ["keys.dat"])

    def test_a_saved_key_file_keeps_its_access_list(self):
        if shutil.which("setfacl") is None or shutil.which("getfacl") is None:
            self.skipTest("setfacl and getfacl are not installed (Debian's acl package)")
        rig = self.rig()
        os.chmod(rig.key_file_path(), 0o640)
        subprocess.run(["setfacl", "-m", "u:65534:r", rig.key_file_path()], check=True)
        # The directory would give a new file other entries.
        subprocess.run(["setfacl", "-d", "-m", "g:65534:rwx", rig.directory], check=True)

        def access_list():
            return subprocess.run(["getfacl", "--omit-header", "--numeric", rig.key_file_path()],
                                  check=True, capture_output=True, text=True).stdout

        before = access_list()
        self.assertIn("user:65534:r--", before)
        rig.start()
        self.save_and_end(rig)
        self.assertEqual(rig.read_key_file(), DISTINCT_BINDINGS)
        self.assertEqual(access_list(), before)

    def test_a_key_file_removed_while_the_tool_runs_is_created_by_the_save(self):
        rig = self.rig()
        rig.start(before="umask 027;")
        rig.wait_for(rig.selection_screen_shown)
        os.unlink(rig.key_file_path())
        self.save_and_end(rig)
        self.assertEqual(rig.read_key_file(), DISTINCT_BINDINGS)
        self.assertEqual(stat.S_IMODE(os.stat(rig.key_file_path()).st_mode), 0o640,
                         "0666 less the umask")

    def test_a_full_disk_fails_the_save_with_the_old_file_whole(self):
        rig = self.rig(key_file=DISTINCT_BINDINGS.replace(b"\r\n5,5\r\n", b"\r\n 5 , 5\r\n"))
        # No file may grow: every write of the save fails, as on a full disk.
        rig.start(before="ulimit -f 0;")
        rig.wait_for(rig.selection_screen_shown)
        rig.wait_for(lambda: rig.highlighted(1, 1))
        rig.send("F1")
        message = "ディスクに書き込むスペースがありません(ERR=61)"
        rig.wait_for(lambda: report_rows(rig.text_rows(), message) is not None, what="the report")
        rig.wait_for(lambda: PROMPT in rig.text_rows(), what="the prompt")
        rig.answer_key_wait()
        self.assertEqual(rig.wait_exit(), 1, "a save that did not happen is no success")
        self.assertEqual(rig.read_key_file(), DISTINCT_BINDINGS.replace(b"\r\n5,5\r\n", b"\r\n 5 , 5\r\n"))
        self.assertEqual(others_in(rig.directory), [], "the fresh file is removed")

    def test_what_is_no_key_file_is_refused_without_hanging(self):
        def directory(path):
            os.mkdir(path)

        def fifo(path):
            os.mkfifo(path)

        def endless(path):
            os.symlink("/dev/zero", path)

        def huge(path):
            with open(path, "wb") as f:
                f.truncate(8 << 30)  # eight gigabytes of NUL bytes, sparse

        cases = [
            (directory, "パス名が不適切です(ERR=75)", "a directory"),
            (fifo, "パス名が不適切です(ERR=75)", "a FIFO with no writer"),
            (endless, "パス名が不適切です(ERR=75)", "a link to /dev/zero"),
            (huge, "ファイルの終わりに達しました(ERR=62)", "a huge file of NUL bytes"),
        ]
        for make, message, why in cases:
            with self.subTest(why):
                rig = self.rig(key_file=None)
                make(rig.key_file_path())
                rig.start()
                rig.wait_for(lambda: report_rows(rig.text_rows(), message) is not None,
                             what=f"the report for {why}")
                rig.wait_for(lambda: PROMPT in rig.text_rows(), what="the prompt")
                rig.answer_key_wait()
                self.assertEqual(rig.wait_exit(), 1)

    def test_a_link_another_user_puts_in_a_shared_directory_is_not_written_through(self):
        name, uid, gid = second_user(self)
        refused = "パス名が不適切です(ERR=75)"
        cases = [
            ("swapped in while the selection screen is up", False),
            ("there already when the tool starts", True),
        ]
        for why, before_start in cases:
            with self.subTest(why):
                rig = self.rig()
                # A sticky directory anyone may write, as /tmp is; the key file is the other
                # user's, so that user may replace it there.
                os.chmod(rig.directory, 0o1777)
                os.chown(rig.key_file_path(), uid, gid)
                protected = os.path.join(rig.directory, "root-only")
                with open(protected, "wb") as f:
                    f.write(DISTINCT_BINDINGS)
                os.chmod(protected, 0o600)

                def swap():
                    as_user(name, ["ln", "-sfn", "root-only", "plv_key.dat"], rig.directory)
                    self.assertTrue(os.path.islink(rig.key_file_path()))

                if before_start:
                    swap()
                rig.start()
                # A link there at the start is refused by the load, which follows links as
                # the save does, whatever the kernel's own rule (fs.protected_symlinks)
                # says: the file it leads to is never read. One swapped in later is refused
                # by the save.
                if before_start:
                    rig.wait_for(lambda: refused in rig.text_rows(), what="the load's report")
                    self.assertFalse(rig.selection_screen_shown(), "nothing was read")
                else:
                    rig.wait_for(rig.selection_screen_shown)
                    rig.wait_for(lambda: rig.highlighted(1, 1))
                    swap()
                    rig.send("F1")
                rig.wait_for(lambda: refused in rig.text_rows(), what="the report for error 75")
                rig.wait_for(lambda: PROMPT in rig.text_rows(), what="the prompt")
                rig.answer_key_wait()
                self.assertEqual(rig.wait_exit(), 1)
                with open(protected, "rb") as f:
                    self.assertEqual(f.read(), DISTINCT_BINDINGS, "the file the link leads to is untouched")
                self.assertEqual(os.readlink(rig.key_file_path()), "root-only", "the link is left as it is")
                self.assertEqual(others_in(rig.directory), ["root-only"], "no fresh file left behind")


if __name__ == "__main__":
    unittest.main()
