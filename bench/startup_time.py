#!/usr/bin/python3
"""Time from exec to the first full frame: tarv and a plain ncurses program that draws the
same selection screen (build/bench/ncurses_selection), each started afresh on a
pseudo-terminal that answers the device-attributes query as a terminal does, in turns.
Prints the median and the spread of each, and their ratio.

    bench/startup_time.py [runs] [build directory]

runs defaults to 21; the build directory to build/ of this tree. Needs python3-pyte for
the rig it shares with the end-to-end tests.
"""

import os
import shutil
import statistics
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
from pty_rig import PtyRun  # noqa: E402

DEVICE_ATTRIBUTES = b"\x1b[c"
ANSWER = b"\x1b[?62;22c"


class AnsweringTerminal(PtyRun):
    """A terminal that answers each device-attributes query, and notes when the screen
    first shows the whole selection screen."""

    def __init__(self, argv, cwd, env):
        self.answered = 0
        self.started = time.perf_counter()
        self.full_frame_at = None
        super().__init__(argv, cwd=cwd, env=env)

    def on_output(self, data):
        while self.output.count(DEVICE_ATTRIBUTES) > self.answered:
            self.answered += 1
            self.type(ANSWER)
        # The time the chunk arrived, not when the emulator had read it.
        if self.full_frame_at is None and self.shows_full_frame():
            self.full_frame_at = self.read_at

    def shows_full_frame(self):
        rows = self.screen.display
        highlight = self.screen.buffer[5][19]
        return (rows[24].startswith("1.save 2.終了") and rows[12].count("回転") == 2
                and rows[3].count("Ｐ") == 2 and highlight.reverse and highlight.data == "タ")


def time_one(argv, directory, env):
    run = AnsweringTerminal(argv, directory, env)
    try:
        run.wait_for(lambda: run.full_frame_at is not None, "the first full frame")
        return (run.full_frame_at - run.started) * 1000.0
    finally:
        run.type(b"\x1b[12~")  # F2 ends tarv; any key ends the ncurses program
        run.close()


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 21
    build = sys.argv[2] if len(sys.argv) > 2 else os.path.join(TOP, "build")
    programs = {
        "tarv": [os.path.join(build, "tarv")],
        "ncurses": [os.path.join(build, "bench", "ncurses_selection")],
    }
    directory = tempfile.mkdtemp(prefix="tarv-startup-")
    with open(os.path.join(directory, "plv_key.dat"), "wb") as f:
        f.write(b"1,1\r\n" * 17)
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
    for name in ("DISPLAY", "WINDOWID", "TARV_HELD_KEYS", "TARV_LOG"):
        env.pop(name, None)
    samples = {name: [] for name in programs}
    try:
        for _ in range(runs):
            for name, argv in programs.items():
                samples[name].append(time_one(argv, directory, env))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    medians = {}
    for name, values in samples.items():
        values.sort()
        medians[name] = statistics.median(values)
        print(f"{name:8} median {medians[name]:6.2f} ms  (fastest {values[0]:.2f}, slowest {values[-1]:.2f}; "
              f"{runs} runs)")
    print(f"tarv / ncurses: {medians['tarv'] / medians['ncurses']:.2f}")


if __name__ == "__main__":
    main()
