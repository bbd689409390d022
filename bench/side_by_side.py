#!/usr/bin/python3
"""tarv's selection screen against two small programs that draw the same screen and move
the same highlight, one on ncurses and one on termbox (build/bench/selection_peer_*), all
three on a pseudo-terminal of 80x25 in turns, round after round. tarv runs with the held
keys inferred from the keys alone (TARV_HELD_KEYS=inferred), as on any plain terminal.

    bench/side_by_side.py [rounds] [moves] [build directory]

rounds defaults to 3, moves to 1500; the build directory to build/ of this tree. Per
program and round:

- start: exec to the first full frame (ms), and the bytes written until then;
- per highlight move (cursor down and up in turns, each awaited before the next): CPU time
  (the process's own time on the CPU, /proc/PID/schedstat, from the first frame to the last
  move), the time from the key written to the chunk that completes the frame (median), and
  the bytes written;
- system calls per move, counted by strace -c -f attached for a part of the moves;
- a paste: 2 MB of text the screen ignores, then one cursor key; the paste's rate until
  that key is drawn (MB/s);
- CPU while it waits, over a second with no key.

Prints the medians over the rounds, tarv's ratio to each peer and to the better of the two.
Needs python3-pyte and strace (scripts/install-deps).
"""

import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
from pty_rig import PtyRun  # noqa: E402
from bench_run import peer_environment, scratch_key_file_directory  # noqa: E402

DEVICE_ATTRIBUTES = b"\x1b[c"
ANSWER = b"\x1b[?62;22c"
# The cursor keys as a terminal sends them, in its normal and its application cursor mode
# (which ncurses and termbox switch on).
DOWN = (b"\x1b[B", b"\x1bOB")
UP = (b"\x1b[A", b"\x1bOA")
APPLICATION_CURSOR_ON = b"\x1b[?1h"
APPLICATION_CURSOR_OFF = b"\x1b[?1l"
F2 = b"\x1bOQ"
PASTE_BYTES = 2 * 1024 * 1024
STRACED_MOVES = 300
DEADLINE = 20.0

# Screen rows 6 and 7 (1-based) hold 1P rows 1 and 2; a cell is redrawn once its last
# glyph (column 26, 0-based 25) carries the new attribute.
LAST_GLYPH = {6: "\u3000", 7: "ー"}


class Terminal(PtyRun):
    """The pty's terminal side: answers each device-attributes query, notes when the whole
    selection screen first shows, and reads with each chunk's arrival time."""

    def __init__(self, argv, cwd, env):
        self.answered = 0
        self.started = time.perf_counter()
        self.full_frame_at = None
        self.first_frame_bytes = None
        self.application_cursor = False
        super().__init__(argv, cwd=cwd, env=env)

    def cursor_key(self, key):
        return key[1] if self.application_cursor else key[0]

    def on_output(self, data):
        while self.output.count(DEVICE_ATTRIBUTES) > self.answered:
            self.answered += 1
            self.type(ANSWER)
        on, off = data.rfind(APPLICATION_CURSOR_ON), data.rfind(APPLICATION_CURSOR_OFF)
        if on != off:
            self.application_cursor = on > off
        if self.full_frame_at is None and self.shows_full_frame():
            self.full_frame_at = self.read_at
            self.first_frame_bytes = len(self.output)

    def shows_full_frame(self):
        rows = self.screen.display
        return (rows[24].startswith("1.save 2.終了") and rows[12].count("回転") == 2
                and rows[3].count("Ｐ") == 2 and self.highlighted(6))

    def highlighted(self, row):
        other = 13 - row
        new, old = self.screen.buffer[row - 1][25], self.screen.buffer[other - 1][25]
        return new.reverse and new.data == LAST_GLYPH[row] and not old.reverse

    def take(self, timeout):
        """One chunk of output, fed to the screen; its arrival time, or None."""
        ready, _, _ = select.select([self.controller], [], [], timeout)
        if not ready:
            return None
        data = os.read(self.controller, 65536)
        at = time.perf_counter()
        if not data:
            raise SystemExit("the program closed its terminal")
        self.read_at = at
        self.output += data
        self.stream.feed(data)
        self.on_output(data)
        return at

    def until_highlighted(self, row):
        """The arrival time of the chunk after which the highlight stands on `row`."""
        while True:
            at = self.take(DEADLINE)
            if at is None:
                raise SystemExit(f"{self.proc.args[0]}: no redraw within {DEADLINE} s")
            if self.highlighted(row):
                return at

    def settle(self, quiet=0.2):
        while self.take(quiet) is not None:
            pass


def cpu_ns(pid):
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0])


def move(run, i):
    """The i-th move, down from 1P row 1 or back up; its key-to-frame time in µs."""
    key, row = (DOWN, 7) if i % 2 == 0 else (UP, 6)
    start = time.perf_counter()
    run.type(run.cursor_key(key))
    return (run.until_highlighted(row) - start) * 1e6


def count_system_calls(run, moves, first):
    """System calls per move over `moves` moves, strace attached; the three most made."""
    with tempfile.NamedTemporaryFile(prefix="tarv-strace-", suffix=".txt", delete=False) as f:
        summary = f.name
    tracer = subprocess.Popen(["strace", "-c", "-f", "-p", str(run.proc.pid), "-o", summary],
                              stderr=subprocess.PIPE)
    # strace says on its standard error once it is attached.
    line = tracer.stderr.readline()
    if b"attached" not in line:
        raise SystemExit(f"strace did not attach: {line!r}")
    for i in range(first, first + moves):
        move(run, i)
    run.settle(0.05)
    tracer.send_signal(signal.SIGINT)
    tracer.wait()
    with open(summary) as f:
        text = f.read()
    os.unlink(summary)
    total = 0
    calls = {}
    for row in text.splitlines():
        fields = row.split()
        if len(fields) < 5 or not re.fullmatch(r"[\d.]+", fields[0]):
            continue
        name = fields[-1]
        count = int(fields[3])
        if name == "total":
            total = count
        else:
            calls[name] = count
    top = sorted(calls.items(), key=lambda c: -c[1])[:3]
    return total / moves, ", ".join(f"{n / moves:.1f} {name}" for name, n in top)


def paste(run, row_after):
    """2 MB of text the screen ignores, then one key that moves the highlight to
    `row_after`: MB/s from the first byte written until that key is drawn."""
    data = b"x" * PASTE_BYTES + run.cursor_key(DOWN if row_after == 7 else UP)
    os.set_blocking(run.controller, False)
    start = time.perf_counter()
    written = 0
    try:
        while True:
            wanted = [run.controller] if written < len(data) else []
            readable, writable, _ = select.select([run.controller], wanted, [], DEADLINE)
            if not readable and not writable:
                raise SystemExit(f"{run.proc.args[0]}: the paste stalled")
            if writable:
                try:
                    written += os.write(run.controller, data[written:written + 65536])
                except BlockingIOError:
                    pass
            if readable:
                chunk = os.read(run.controller, 65536)
                run.output += chunk
                run.stream.feed(chunk)
                run.on_output(chunk)
                if written == len(data) and run.highlighted(row_after):
                    return PASTE_BYTES / 1e6 / (time.perf_counter() - start)
    finally:
        os.set_blocking(run.controller, True)


def measure(argv, moves, directory, env):
    run = Terminal(argv, directory, env)
    figures = {}
    try:
        while run.full_frame_at is None:
            if run.take(DEADLINE) is None:
                raise SystemExit(f"{argv[0]}: no first frame")
        figures["start ms"] = (run.full_frame_at - run.started) * 1000.0
        figures["first frame bytes"] = run.first_frame_bytes
        run.settle()
        pid = run.proc.pid
        before_bytes = len(run.output)
        before = cpu_ns(pid)
        latencies = [move(run, i) for i in range(moves)]
        figures["CPU µs/move"] = (cpu_ns(pid) - before) / 1000.0 / moves
        figures["latency µs"] = statistics.median(latencies)
        figures["bytes/move"] = (len(run.output) - before_bytes) / moves
        run.settle()
        calls, top = count_system_calls(run, STRACED_MOVES, moves)
        figures["syscalls/move"] = calls
        figures["syscalls"] = top
        run.settle()
        # After an even number of moves the highlight stands on row 1.
        figures["paste MB/s"] = paste(run, 7)
        run.settle()
        before = cpu_ns(pid)
        time.sleep(1.0)
        figures["idle CPU µs/s"] = (cpu_ns(pid) - before) / 1000.0
        run.type(F2)
        end = time.monotonic() + DEADLINE
        while run.proc.poll() is None and time.monotonic() < end:
            run.take(0.05)
    finally:
        run.close()
    return figures


# The figures compared, and whether less is better.
COMPARED = [("CPU µs/move", True), ("latency µs", True), ("syscalls/move", True), ("paste MB/s", False),
            ("bytes/move", True), ("start ms", True), ("first frame bytes", True), ("idle CPU µs/s", True)]


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    moves = int(sys.argv[2]) if len(sys.argv) > 2 else 1500
    build = sys.argv[3] if len(sys.argv) > 3 else os.path.join(TOP, "build")
    programs = {
        "tarv": [os.path.join(build, "tarv")],
        "ncurses": [os.path.join(build, "bench", "selection_peer_ncurses")],
        "termbox": [os.path.join(build, "bench", "selection_peer_termbox")],
    }
    if not shutil.which("strace"):
        raise SystemExit("side_by_side.py needs strace (scripts/install-deps)")
    directory = scratch_key_file_directory("tarv-side-by-side-")
    env = peer_environment(TARV_HELD_KEYS="inferred")
    results = {name: [] for name in programs}
    names = list(programs)
    try:
        for r in range(rounds):
            # Each round in another order, so no program always follows the same one.
            for name in names[r % len(names):] + names[:r % len(names)]:
                results[name].append(measure(programs[name], moves, directory, env))
    finally:
        shutil.rmtree(directory, ignore_errors=True)

    print(f"{rounds} rounds of {moves} moves each ({STRACED_MOVES} under strace), medians:")
    peers = [n for n in names if n != "tarv"]
    header = (f"{'':20}" + "".join(f"{name:>10}" for name in names) + "".join(f"{'/' + n:>10}" for n in peers)
              + f"{'/best':>8}")
    print(header)

    def ratio(value, to, width):
        return f"{value / to:{width}.2f}" if to else " " * width

    for figure, less_is_better in COMPARED:
        medians = {name: statistics.median(r[figure] for r in results[name]) for name in names}
        values = [medians[n] for n in peers]
        best = min(values) if less_is_better else max(values)
        print(f"{figure:20}" + "".join(f"{medians[name]:10.1f}" for name in names)
              + "".join(ratio(medians["tarv"], medians[n], 10) for n in peers) + ratio(medians["tarv"], best, 8))
    print("system calls per move, the three most made:")
    for name in names:
        print(f"  {name:8} {results[name][-1]['syscalls']}")


if __name__ == "__main__":
    main()
