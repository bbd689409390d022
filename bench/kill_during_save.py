#!/usr/bin/python3
"""SIGKILL at random moments around a save: tarv on a pseudo-terminal, on its selection
screen, is sent F1 and killed a random time later (uniformly within the window). Counts how
often the key file then held the old content, the new one or anything else, and how many
kills left a file beside it. tests/e2e/test_keyfile_kills.py fails on anything else; this
gives the figures over many more kills, with the rig it shares (tests/e2e/kill_rig.py).

    bench/kill_during_save.py [kills] [window-ms] [tarv]

kills defaults to 1000, the window to 8 ms, tarv to build/tarv of this tree. Needs
python3-pyte for the rig.
"""

import os
import random
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
from kill_rig import NEW, OLD, save  # noqa: E402


def main():
    kills = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    window = float(sys.argv[2]) if len(sys.argv) > 2 else 8.0
    tarv = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.path.join(TOP, "build", "tarv"))
    rng = random.Random(12)
    old = new = broken = runs_with_leftovers = 0
    for _ in range(kills):
        end = save(tarv, kill_at=rng.uniform(0.0, window) / 1000.0)
        if end.content == OLD:
            old += 1
        elif end.content == NEW:
            new += 1
        else:
            broken += 1
        if end.left:
            runs_with_leftovers += 1
    print(f"{kills} SIGKILLs within {window:g} ms of F1 ({tarv})")
    print(f"  key file old: {old}, new: {new}, anything else: {broken}")
    print(f"  kills that left a file beside the key file: {runs_with_leftovers}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
