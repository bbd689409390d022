"""Kills at a chosen moment: SIGKILL sent a given time after a process was set going, and
tarv killed that long after F1 on its selection screen, with what the kill left of its key
file. The kill tests draw the moments at random; bench/kill_during_save.py counts the
outcomes over many more kills.
"""

import collections
import os
import shutil
import tempfile
import time

from pty_rig import DEADLINE, PtyRun
from rig_common import KEY_FILE

F1 = b"\x1bOP"
# A spacer line with blanks: the save writes it back without them, so old and new differ.
OLD = b"".join(b"%d,%d\r\n" % (r, 10 * r) for r in range(1, 9)) + b" 5 , 5\r\n" + \
    b"".join(b"%d,%d\r\n" % (20 + r, 100 + r) for r in range(1, 9))
NEW = OLD.replace(b" 5 , 5\r\n", b"5,5\r\n")

# What a save left: the key file's content (None: there is none), every other file of the
# directory (name: content), and, for a run left to end, the seconds from F1 until the key
# file changed (None: it never did).
SaveEnd = collections.namedtuple("SaveEnd", "content left changed")


def kill_after(process, delay):
    """SIGKILLs `process` (a Popen) `delay` seconds from now and reaps it. The moment is
    awaited in a spin: a sleep may end later than asked by more than a whole save takes."""
    end = time.perf_counter() + delay
    while time.perf_counter() < end:
        pass
    process.kill()
    process.wait(timeout=DEADLINE)


def _identity(path):
    """What tells a file at `path` from the one there before: another file, or this one
    written. None while there is none."""
    try:
        st = os.stat(path)
    except FileNotFoundError:
        return None
    return st.st_ino, st.st_size, st.st_mtime_ns


def change_time(path, before, process):
    """The seconds from now until `path` is no longer the file `before` (its _identity taken
    before the save was asked for, which may be done by the time the watch begins), watched
    in a spin; None when `process` ended with the file unchanged."""
    start = time.perf_counter()
    while True:
        if _identity(path) != before:
            return time.perf_counter() - start
        if process.poll() is not None:
            return None if _identity(path) == before else time.perf_counter() - start
        if time.perf_counter() - start > DEADLINE:
            raise AssertionError(f"{path} did not change within {DEADLINE} s")


def save_env():
    """tarv's environment for a save: held keys inferred, so that nothing but F1 is asked of
    the terminal, which the pty plays as an xterm."""
    return dict(os.environ, TARV_HELD_KEYS="inferred", LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")


def save(tarv, kill_at=None, env=None):
    """tarv on a pseudo-terminal in a fresh directory whose key file holds OLD, sent F1 once
    its selection screen shows, and killed `kill_at` seconds later (None: left to end, the
    moment the key file changed noted)."""
    directory = tempfile.mkdtemp(prefix="tarv-kill-")
    try:
        path = os.path.join(directory, KEY_FILE)
        with open(path, "wb") as f:
            f.write(OLD)
        run = PtyRun([tarv], cwd=directory, env=env or save_env())
        try:
            run.wait_for(lambda: run.shows("１Ｐ") and run.shows("1.save"), "the selection screen")
            before = _identity(path)
            run.type(F1)
            if kill_at is None:
                changed = change_time(path, before, run.proc)
                run.proc.wait(timeout=DEADLINE)
            else:
                kill_after(run.proc, kill_at)
                changed = None
        finally:
            run.close()
        left = {}
        for name in os.listdir(directory):
            with open(os.path.join(directory, name), "rb") as f:
                left[name] = f.read()
        return SaveEnd(left.pop(KEY_FILE, None), left, changed)
    finally:
        shutil.rmtree(directory, ignore_errors=True)
