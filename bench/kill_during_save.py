#!/usr/bin/python3
"""SIGKILL at random moments around a save: tarv on a pseudo-terminal, on its selection
screen, is sent F1 and killed a random time later (uniformly within the window). After each
kill the key file must hold exactly the old or exactly the new content; what else the
directory holds is counted (a fresh file a kill left behind).

    bench/kill_during_save.py [kills] [window-ms] [tarv]

kills defaults to 1000, the window to 8 ms, tarv to build/tarv of this tree. Needs
python3-pyte only for the rig it shares with the end-to-end tests. Exits 1 when a key file
was ever anything but the old or the new content.
"""

import os
import random
import shutil
import signal
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
from pty_rig import PtyRun  # noqa: E402

F1 = b"\x1bOP"
# A spacer line with blanks: the save writes it back without them, so old and new differ.
OLD = b"".join(b"%d,%d\r\n" % (r, 10 * r) for r in range(1, 9)) + b" 5 , 5\r\n" + \
    b"".join(b"%d,%d\r\n" % (20 + r, 100 + r) for r in range(1, 9))
NEW = OLD.replace(b" 5 , 5\r\n", b"5,5\r\n")


def one_kill(tarv, delay, env):
    directory = tempfile.mkdtemp(prefix="tarv-kill-")
    try:
        path = os.path.join(directory, "plv_key.dat")
        with open(path, "wb") as f:
            f.write(OLD)
        run = PtyRun([tarv], cwd=directory, env=env)
        try:
            run.wait_for(lambda: run.shows("１Ｐ") and run.shows("1.save"), "the selection screen")
            run.type(F1)
            end = time.perf_counter() + delay
            while time.perf_counter() < end:
                pass
            os.kill(run.proc.pid, signal.SIGKILL)
            run.proc.wait()
        finally:
            run.close()
        with open(path, "rb") as f:
            content = f.read()
        left = [n for n in os.listdir(directory) if n != "plv_key.dat"]
        return content, left
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def main():
    kills = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    window = float(sys.argv[2]) if len(sys.argv) > 2 else 8.0
    tarv = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.path.join(TOP, "build", "tarv"))
    env = dict(os.environ, TARV_HELD_KEYS="inferred", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    rng = random.Random(12)
    old = new = broken = runs_with_leftovers = 0
    for _ in range(kills):
        content, left = one_kill(tarv, rng.uniform(0.0, window) / 1000.0, env)
        if content == OLD:
            old += 1
        elif content == NEW:
            new += 1
        else:
            broken += 1
        if left:
            runs_with_leftovers += 1
    print(f"{kills} SIGKILLs within {window:g} ms of F1 ({tarv})")
    print(f"  key file old: {old}, new: {new}, anything else: {broken}")
    print(f"  kills that left a file beside the key file: {runs_with_leftovers}")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
