"""Each system call of tarv's load and save that can fail, failed in a run of its own by
strace's fault injection (Input/output error where nothing else is said): the fatal report
shows an address that is that operation's own, the same in every run; the line on standard
error names the operation and gives the system's reason; the key file stays as it was, and
nothing is left beside it. A failure after the switch (the directory's flush, the image's
flush of its new entry, the freeing of its old clusters) is no failed save: the keys are
saved, tarv ends through its exit screen with status 0 and says what failed, and so does
plvkey's set.

The call to fail is found in a first run, traced: its number among the calls of its name
is the same in the run where it fails, since the tool does the same things in the same
order up to it.
"""

import collections
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from disk_image_files import DiskImage, tools_missing
from pty_rig import PtyRun
from rig_common import DISTINCT_BINDINGS, KEY_FILE, build_directory, read_key_file, tarv_binary, \
    wait_until, wait_until_waiting_for_input, write_key_file

F1 = b"\x1bOP"
# The selection screen's F1 writes the key file back without the blanks of its spacer line.
OLD = DISTINCT_BINDINGS.replace(b"5,5\r\n", b" 5 , 5\r\n")
NEW = DISTINCT_BINDINGS
# What plvkey set 1p time W makes of OLD: 1P's first row W (group 2, mask 2).
SET = NEW.replace(b"1,10\r\n", b"2,2\r\n", 1)
LOCATION = re.compile(rb"module=TARV     at address ([0-9A-F]{4}:[0-9A-F]{4})")
TRACED = ("openat,read,faccessat,faccessat2,fchown,fchmod,fremovexattr,write,fsync,linkat,close,renameat,renameat2,"
          "pread64,pwrite64,fdatasync")
CALL = re.compile(r"^(\w+)\((.*)\)\s+= (-?\d+|\?)")

# A traced system call: its name, its arguments as strace shows them, what it returned.
Call = collections.namedtuple("Call", "name args result")
# The call to fail: the name of its system call and a test of its arguments and what came
# before it (the list of calls so far); `error`: what it fails with, `count`: how many of
# that name in a row, from it.
Target = collections.namedtuple("Target", "name test error count", defaults=("EIO", 1))


def strace_missing():
    if shutil.which("strace") is None:
        return "strace is not installed (Debian's strace)"
    done = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"], capture_output=True, check=False)
    if done.returncode != 0:
        return "strace cannot trace here: " + done.stderr.decode(errors="replace").strip()
    return None


def calls_in(log):
    with open(log, encoding="utf-8", errors="replace") as f:
        return [Call(m.group(1), m.group(2), m.group(3)) for m in map(CALL.match, f) if m]


def after_f1(calls):
    """Whether the keyboard's F1 has been read: with its output a file, tarv asks the
    terminal nothing, so the first read of standard input is the key."""
    return any(c.name == "read" and c.args.startswith("0, ") for c in calls)


def injected(directory):
    """The call strace failed, as its log shows it."""
    log = os.path.join(directory, "strace.log")
    with open(log, encoding="utf-8", errors="replace") as f:
        return "".join(line for line in f if "INJECTED" in line) or "no call was failed"


def fd_of(calls, test):
    """The descriptor the last open that `test` matches returned."""
    return next(c.result for c in reversed(calls) if c.name == "openat" and test(c))


def ordinal(calls, target):
    """The number, from 1, of the call `target` names among the calls of its name."""
    count = 0
    for i, c in enumerate(calls):
        if c.name != target.name:
            continue
        count += 1
        if target.test(c, calls[:i]):
            return count
    raise AssertionError(f"no {target.name} call of that kind was traced")


class Run:
    """One run of a program under strace in `directory`, on a pty (tarv) or not; standard
    output and error in files."""

    def __init__(self, directory, argv, inject=None):
        self.directory = directory
        self.log = os.path.join(directory, "strace.log")
        options = ["-qq", "-o", self.log, "-e", "trace=" + TRACED]
        if inject:
            options += ["-e", "inject=" + inject]
        self.argv = ["strace", *options, *argv]

    def tarv(self, keys):
        out = os.path.join(self.directory, "out.bin")
        err = os.path.join(self.directory, "err.txt")
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TARV_HELD_KEYS="inferred")
        # The shell execs strace, which runs tarv: the process started is strace's.
        with open(out, "wb") as stdout:
            run = PtyRun(["/bin/sh", "-c", 'exec 2> err.txt; exec "$@"', "sh", *self.argv], cwd=self.directory,
                         env=env, stdout=stdout)
        try:
            end = run.proc.poll
            tarv = self.child_of(run.proc.pid, "tarv", end)
            # Its output is a file: the report, if the load fails, needs no key.
            wait_until(lambda: end() is not None or self.waiting(tarv), "tarv to wait for a key", 10.0,
                       describe=lambda: self.state(tarv))
            if end() is None:
                wait_until_waiting_for_input(tarv, "tarv's wait for a key", 10.0)
                run.type(keys)
            code = run.wait_exit()
        finally:
            run.close()
        with open(out, "rb") as f:
            output = f.read()
        with open(err, "rb") as f:
            errors = f.read().decode()
        return code, output, errors

    def plvkey(self, *args):
        done = subprocess.run([*self.argv, *args], cwd=self.directory, capture_output=True,
                              env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"), timeout=30, check=False)
        return done.returncode, done.stdout, done.stderr.decode()

    @staticmethod
    def child_of(pid, name, end):
        """The program `name` that strace (`pid`) runs, by its process id; `pid` itself once
        both have ended (`end()`). strace also starts children of its own, to try what the
        kernel can do."""
        found = []

        def started():
            try:
                with open(f"/proc/{pid}/task/{pid}/children") as f:
                    children = f.read().split()
            except OSError:
                return True
            for child in children:
                try:
                    with open(f"/proc/{child}/comm") as f:
                        if f.read().strip() == name:
                            found.append(int(child))
                            return True
                except OSError:
                    pass
            return end() is not None
        wait_until(started, f"strace to start {name}", 10.0)
        return found[0] if found else pid

    def state(self, pid):
        """What the process is doing, and the last calls strace saw, for a failure's message."""
        seen = []
        for name in ("stat", "wchan", "syscall"):
            try:
                with open(f"/proc/{pid}/{name}") as f:
                    seen.append(f"{name}: {f.read().strip()}")
            except OSError as e:
                seen.append(f"{name}: {e}")
        with open(self.log, encoding="utf-8", errors="replace") as f:
            seen += f.readlines()[-5:]
        return "\n".join(seen)

    @staticmethod
    def waiting(pid):
        try:
            with open(f"/proc/{pid}/wchan") as f:
                return "poll" in f.read()
        except OSError:
            return False


class FailingOperationsTest(unittest.TestCase):
    def setUp(self):
        reason = strace_missing()
        if reason:
            self.skipTest(reason)
        self.tarv = tarv_binary()
        self.plvkey_path = os.path.abspath(os.path.join(build_directory(), "plvkey"))

    def directory(self):
        path = tempfile.mkdtemp(prefix="tarv-failing-")
        self.addCleanup(shutil.rmtree, path, ignore_errors=True)
        return path

    # --- the key file in a directory -------------------------------------------------
    def key_file_directory(self):
        """A directory with the key file OLD, given to another group (to another owner too,
        for root), so that the save sets the new file's owner; None when this user has no
        group to give it to."""
        directory = self.directory()
        write_key_file(directory, OLD)
        path = os.path.join(directory, KEY_FILE)
        if os.geteuid() == 0:
            os.chown(path, 65534, 65534)
        else:
            others = [g for g in os.getgroups() if g != os.getegid()]
            if not others:
                return directory, False
            os.chown(path, -1, others[0])
        return directory, True

    def tarv_saving(self, inject=None):
        directory, owner_set = self.key_file_directory()
        code, output, errors = Run(directory, [self.tarv], inject).tarv(F1)
        return directory, owner_set, code, output, errors

    def directory_targets(self, calls):
        """The calls to fail, by the operation that makes them: (name in the line on
        standard error, target)."""
        key_fd = fd_of(calls, lambda c: '"plv_key.dat", O_RDONLY|O_NOCTTY' in c.args)
        fresh_fd = fd_of(calls, lambda c: "O_TMPFILE" in c.args)

        def saving(test):
            return lambda c, before: after_f1(before) and test(c)

        def first(name, test):
            return Target(name, lambda c, before: test(c) and not any(b.name == name and test(b) for b in before))

        return [
            ("open of the key file", first("openat", lambda c: '"plv_key.dat", O_RDONLY|O_NOCTTY' in c.args)),
            ("read of the key file", first("read", lambda c: c.args.startswith(key_fd + ","))),
            ("look-up of the key file's path", Target("openat", saving(lambda c: 'AT_FDCWD, ".", ' in c.args and "O_PATH" in c.args))),
            ("open of the key file's directory",
             Target("openat", saving(lambda c: c.args.endswith('".", O_RDONLY|O_CLOEXEC|O_DIRECTORY')))),
            ("access check of the key file for writing",
             Target(next(c.name for c in calls if c.name.startswith("faccessat") and "W_OK" in c.args),
                    saving(lambda c: "W_OK" in c.args))),
            ("open of a nameless new file", first("openat", lambda c: "O_TMPFILE" in c.args)),
            ("creation of the new file",
             Target("openat", lambda c, before: "O_TMPFILE" in c.args, "EOPNOTSUPP", 2)),
            ("fchown of the new file", first("fchown", lambda c: True)),
            ("removal of the new file's access control list", first("fremovexattr", lambda c: True)),
            ("fchmod of the new file", first("fchmod", lambda c: True)),
            ("write of the new file", first("write", lambda c: c.args.startswith(fresh_fd + ","))),
            ("fsync of the new file", first("fsync", lambda c: True)),
            ("link of the new file", first("linkat", lambda c: True)),
            ("close of the new file", Target("close", lambda c, before: c.args == fresh_fd and
                                             any(b.name == "linkat" for b in before))),
            ("rename of the new file over the key file",
             first(next(c.name for c in calls if c.name.startswith("renameat")), lambda c: True)),
        ]

    def test_each_operation_of_the_load_and_the_save_fails_at_an_address_of_its_own(self):
        directory, owner_set, code, output, errors = self.tarv_saving()
        self.assertEqual((code, errors), (0, ""), "the traced run saves")
        self.assertEqual(read_key_file(directory), NEW)
        calls = calls_in(os.path.join(directory, "strace.log"))
        addresses = {}
        for words, target in self.directory_targets(calls):
            with self.subTest(words):
                if target.name == "fchown" and not owner_set:
                    self.skipTest("this user belongs to no second group to give the key file to")
                number = ordinal(calls, target)
                when = f"{number}..{number + target.count - 1}" if target.count > 1 else str(number)
                directory, _, code, output, errors = self.tarv_saving(
                    f"{target.name}:error={target.error}:when={when}")
                self.assertEqual(code, 1, f"{errors}{injected(directory)}")
                location = LOCATION.search(output)
                self.assertIsNotNone(location, output)
                self.assertRegex(errors, rf"^tarv: plv_key\.dat: {re.escape(words)} failed: \S")
                self.assertEqual(read_key_file(directory), OLD, "the key file as it was")
                self.assertEqual(sorted(n for n in os.listdir(directory) if n not in ("strace.log", "out.bin",
                                                                                      "err.txt")),
                                 [KEY_FILE], "nothing beside it")
                addresses[words] = location.group(1).decode()
        self.assertEqual(len(set(addresses.values())), len(addresses), addresses)

        # The same failure, the same address: the fsync of the new file once more.
        _, _, _, output, _ = self.tarv_saving(f"fsync:error=EIO:when=1")
        self.assertEqual(LOCATION.search(output).group(1).decode(), addresses["fsync of the new file"])

    def test_a_failed_flush_of_the_directory_after_the_rename_is_a_save(self):
        directory, _, code, output, errors = self.tarv_saving("fsync:error=EIO:when=2")
        self.assertEqual(code, 0, errors)
        self.assertIn(b"end program", output, "the exit screen, as after any save")
        self.assertIsNone(LOCATION.search(output), "no error report")
        self.assertEqual(errors, "tarv: plv_key.dat: the new keys are saved, but fsync of the directory failed: "
                                 "Input/output error; a crash of the machine could still lose them\n")
        self.assertEqual(read_key_file(directory), NEW)

        for when, status, content in (("2", 0, NEW), ("1", 3, OLD)):
            with self.subTest(f"plvkey set, the fsync numbered {when} failing"):
                directory = self.directory()
                write_key_file(directory, OLD)
                code, out, errors = Run(directory, [self.plvkey_path], f"fsync:error=EIO:when={when}").plvkey(
                    "set", "1p", "time", "W")
                self.assertEqual(code, status, errors)
                self.assertEqual(read_key_file(directory), SET if status == 0 else OLD)
                if status == 0:
                    self.assertEqual(errors, "plvkey: warning: plv_key.dat: the new keys are saved, but fsync of the "
                                             "directory failed: Input/output error; a crash of the machine could "
                                             "still lose them\n")
                    self.assertIn(b"1P time", out)
                else:
                    self.assertIn("fsync of the new file failed: Input/output error", errors)

    # --- the key file in a disk image ------------------------------------------------
    def image_directory(self):
        reason = tools_missing()
        if reason:
            self.skipTest(reason)
        directory = self.directory()
        return directory, DiskImage.floppy(directory, OLD)

    def image_targets(self, calls):
        def image_fd(mode):
            return fd_of(calls, lambda c: f'"disk.hdm", {mode}' in c.args)
        reading, writing = image_fd("O_RDONLY|O_NOCTTY"), image_fd("O_RDWR")

        def first(name, test):
            return Target(name, lambda c, before: test(c) and not any(b.name == name and test(b) for b in before))

        return [
            ("the image file could not be opened", first("openat", lambda c: '"disk.hdm", O_RDONLY|O_NOCTTY' in c.args)),
            ("the image could not be read at byte 0", first("pread64", lambda c: c.args.startswith(reading + ","))),
            ("the image file could not be opened", first("openat", lambda c: '"disk.hdm", O_RDWR' in c.args)),
            ("the image could not be read at byte 0", first("pread64", lambda c: c.args.startswith(writing + ","))),
            ("the image could not be written at byte", first("pwrite64", lambda c: True)),
            ("the image could not be flushed to the disk", first("fdatasync", lambda c: True)),
        ]

    def test_each_operation_on_a_disk_image_fails_at_an_address_of_its_own(self):
        directory, image = self.image_directory()
        code, _, errors = Run(directory, [self.tarv, "--image", "disk.hdm"]).tarv(F1)
        self.assertEqual((code, errors), (0, ""), "the traced run saves")
        calls = calls_in(os.path.join(directory, "strace.log"))
        addresses = []
        for words, target in self.image_targets(calls):
            with self.subTest(f"{target.name}: {words}"):
                directory, image = self.image_directory()
                inject = f"{target.name}:error=EIO:when={ordinal(calls, target)}"
                code, output, errors = Run(directory, [self.tarv, "--image", "disk.hdm"], inject).tarv(F1)
                self.assertEqual(code, 1, f"{errors}{injected(directory)}")
                self.assertIn(words, errors)
                self.assertIn("Input/output error (error 57)", errors)
                self.assertEqual(image.key_file(), OLD, "the key file as it was")
                addresses.append(LOCATION.search(output).group(1).decode())
        self.assertEqual(len(set(addresses)), len(addresses), addresses)

    def test_a_failure_after_the_images_switch_is_a_save(self):
        cases = [
            ("2", "its new directory entry could not be flushed, so a crash of the machine could still lose it: "
                  "the image could not be flushed to the disk: Input/output error"),
            ("3", "its old clusters stay taken (chkdsk frees them): the image could not be flushed to the disk: "
                  "Input/output error"),
        ]
        for when, words in cases:
            with self.subTest(f"tarv, the fdatasync numbered {when} failing"):
                directory, image = self.image_directory()
                code, output, errors = Run(directory, [self.tarv, "--image", "disk.hdm"],
                                           f"fdatasync:error=EIO:when={when}").tarv(F1)
                self.assertEqual(code, 0, errors)
                self.assertIn(b"end program", output)
                self.assertEqual(errors, f"tarv: disk.hdm: GAME\\PLV_KEY.DAT: the new keys are saved, but {words}\n")
                self.assertEqual(image.key_file(), NEW)
            with self.subTest(f"plvkey set, the fdatasync numbered {when} failing"):
                directory, image = self.image_directory()
                code, _, errors = Run(directory, [self.plvkey_path], f"fdatasync:error=EIO:when={when}").plvkey(
                    "set", "1p", "time", "W", "--image", "disk.hdm")
                self.assertEqual(code, 0, errors)
                self.assertEqual(errors, f"plvkey: warning: disk.hdm: GAME\\PLV_KEY.DAT: the new keys are saved, but "
                                         f"{words}\n")
                self.assertEqual(image.key_file(), SET)


if __name__ == "__main__":
    unittest.main()
