#!/usr/bin/python3
"""Key-to-screen latency of the whole tool: tarv on a pseudo-terminal, waiting on its
selection screen; each cursor key written to the terminal is timed until tarv's redraw of
the highlight arrives back. Prints the median, the 95th percentile and the worst case.

    bench/key_latency.py [presses] [tarv]

presses defaults to 200; tarv to build/tarv of this tree. Needs python3-pyte only for the
rig it shares with the end-to-end tests.
"""

import os
import select
import shutil
import statistics
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
from pty_rig import PtyRun  # noqa: E402

from bench_run import scratch_key_file_directory

DOWN = b"\x1b[B"
UP = b"\x1b[A"


def main():
    presses = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    tarv = sys.argv[2] if len(sys.argv) > 2 else os.path.join(TOP, "build", "tarv")
    directory = scratch_key_file_directory("tarv-latency-")
    # The pty plays an xterm, whatever terminal the benchmark runs in.
    env = dict(os.environ, TARV_HELD_KEYS="inferred", TERM="xterm-256color")
    run = PtyRun([os.path.abspath(tarv)], cwd=directory, env=env)
    try:
        run.wait_for(lambda: run.shows("１Ｐ"), "the selection screen")
        run.read(0.3)  # the first frame and the highlight are drawn
        samples = []
        # Screen rows 6 and 7 hold 1P rows 1 and 2; a cell is redrawn when its last glyph
        # (column 26, 0-based 25) carries the new attribute.
        last = {6: "\u3000", 7: "ー"}

        def highlighted(row):
            other = 13 - row
            new, old = run.screen.buffer[row - 1][25], run.screen.buffer[other - 1][25]
            return new.reverse and new.data == last[row] and not old.reverse

        for i in range(presses):
            key, row = (DOWN, 7) if i % 2 == 0 else (UP, 6)
            start = time.perf_counter()
            run.type(key)
            while not highlighted(row):
                ready, _, _ = select.select([run.controller], [], [], 1.0)
                if not ready:
                    raise SystemExit("no redraw within a second")
                data = os.read(run.controller, 65536)
                run.output += data
                run.stream.feed(data)
            samples.append((time.perf_counter() - start) * 1000.0)
            time.sleep(0.005)
        samples.sort()
        p95 = samples[int(len(samples) * 0.95) - 1]
        print(f"{presses} key presses: median {statistics.median(samples):.3f} ms, "
              f"95th percentile {p95:.3f} ms, worst {samples[-1]:.3f} ms")
    finally:
        run.close()
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()
