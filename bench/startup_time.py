#!/usr/bin/python3
"""Time from exec to the first full frame: tarv and a plain ncurses program that draws the
same selection screen (build/bench/ncurses_selection), each started afresh on an 80x25
pseudo-terminal that answers the device-attributes query as a terminal does, in turns.
Prints the median and the spread of each, and their ratio. Then, in the same turns, the
time from spawn to the first byte of two programs that write one as main begins
(build/bench/first_byte_cxx, linked with the C++ runtime as tarv is, and
build/bench/first_byte_ncurses, with the ncurses program's libraries): what each program's
libraries cost it before its own code runs, and so each program's own start, from that byte
to its first frame.

    bench/startup_time.py [runs] [build directory]
    bench/startup_time.py --against OTHER_BUILD [runs] [build directory]

runs defaults to 21; the build directory to build/ of this tree. With --against, the tarv of
each build is started in turns, nothing else, and the script prints each one's median and
what the build directory's adds to the other's: a change's cost to the start, measured
against a build from before it (a worktree of an older commit built the same way). Each program is spawned
(posix_spawn) and its output read as it comes, each chunk stamped the moment its read
returns; only after the run are the chunks replayed through python3-pyte to find the one
that completed the selection screen, so no emulator work falls between a chunk's arrival
and its stamp.
"""

import os
import select
import shutil
import statistics
import struct
import sys
import time
import fcntl
import termios

import pyte

from bench_run import peer_environment, scratch_key_file_directory

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

DEVICE_ATTRIBUTES = b"\x1b[c"
ANSWER = b"\x1b[?62;22c"
QUIET = 0.15  # seconds without output after which the program is taken to wait for keys
DEADLINE = 10.0


def shows_full_frame(screen):
    rows = screen.display
    highlight = screen.buffer[5][19]
    return (rows[24].startswith("1.save 2.終了") and rows[12].count("回転") == 2
            and rows[3].count("Ｐ") == 2 and highlight.reverse and highlight.data == "タ")


def time_one(argv, directory, env, done=shows_full_frame):
    """Milliseconds from the spawn to the chunk after which `done(screen)` holds: by
    default, the one that completed the first full frame."""
    controller, terminal = os.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    actions = [(os.POSIX_SPAWN_DUP2, terminal, fd) for fd in (0, 1, 2)]
    chunks = []
    seen = bytearray()
    answered = 0
    previous_cwd = os.getcwd()
    os.chdir(directory)
    try:
        started = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, env, file_actions=actions, setpgroup=0)
    finally:
        os.chdir(previous_cwd)
    try:
        give_up = started + DEADLINE
        while time.perf_counter() < give_up:
            ready, _, _ = select.select([controller], [], [], QUIET if chunks else DEADLINE)
            if not ready:
                break
            data = os.read(controller, 65536)
            chunks.append((time.perf_counter(), data))
            seen += data
            while seen.count(DEVICE_ATTRIBUTES) > answered:
                answered += 1
                os.write(controller, ANSWER)
        screen = pyte.Screen(80, 25)
        stream = pyte.ByteStream(screen)
        for at, data in chunks:
            stream.feed(data)
            if done(screen):
                return (at - started) * 1000.0
        raise SystemExit(f"{argv[0]} drew no full selection screen:\n" + "\n".join(screen.display))
    finally:
        os.write(controller, b"\x1b[12~")  # F2 ends tarv; any key ends the ncurses program
        try:
            os.kill(pid, 9)
        except ProcessLookupError:
            pass
        os.waitpid(pid, 0)
        os.close(controller)
        os.close(terminal)


def against(other, runs, build):
    """The two builds' tarv in turns, each its first frame's median; and the difference."""
    programs = {"tarv": os.path.join(build, "tarv"), "other": os.path.join(os.path.abspath(other), "tarv")}
    directory = scratch_key_file_directory("tarv-startup-")
    env = peer_environment()
    samples = {name: [] for name in programs}
    try:
        for _ in range(runs):
            for name, program in programs.items():
                samples[name].append(time_one([program], directory, env))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    medians = {name: statistics.median(values) for name, values in samples.items()}
    for name, program in programs.items():
        print(f"{program}: median {medians[name]:.3f} ms ({runs} runs)")
    print(f"{programs['tarv']} takes {medians['tarv'] - medians['other']:+.3f} ms to its first frame "
          f"beside {programs['other']}")


def main():
    arguments = sys.argv[1:]
    other = None
    if arguments[:1] == ["--against"]:
        if len(arguments) < 2:
            raise SystemExit("--against needs the other build's directory")
        other, arguments = arguments[1], arguments[2:]
    runs = int(arguments[0]) if len(arguments) > 0 else 21
    build = os.path.abspath(arguments[1] if len(arguments) > 1 else os.path.join(TOP, "build"))
    if other is not None:
        against(other, runs, build)
        return
    programs = {
        "tarv": [os.path.join(build, "tarv")],
        "ncurses": [os.path.join(build, "bench", "ncurses_selection")],
    }
    # Each writes "x" and nothing else.
    loads = {
        "C++ runtime": [os.path.join(build, "bench", "first_byte_cxx")],
        "ncurses libraries": [os.path.join(build, "bench", "first_byte_ncurses")],
    }
    wrote_its_byte = lambda screen: screen.display[0].startswith("x")
    directory = scratch_key_file_directory("tarv-startup-")
    env = peer_environment()
    samples = {name: [] for name in list(programs) + list(loads)}
    try:
        for _ in range(runs):
            for name, argv in programs.items():
                samples[name].append(time_one(argv, directory, env))
            for name, argv in loads.items():
                samples[name].append(time_one(argv, directory, env, wrote_its_byte))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    medians = {}
    for name, values in samples.items():
        values.sort()
        medians[name] = statistics.median(values)
    for name in programs:
        values = samples[name]
        print(f"{name:8} median {medians[name]:6.2f} ms  (fastest {values[0]:.2f}, slowest {values[-1]:.2f}; "
              f"{runs} runs)")
    print(f"tarv / ncurses: {medians['tarv'] / medians['ncurses']:.2f}")
    print("spawn to main's first byte, the libraries' load alone:")
    for name in loads:
        print(f"  {name:18} median {medians[name]:6.2f} ms")
    runtime = medians["C++ runtime"] - medians["ncurses libraries"]
    print(f"  the C++ runtime costs {runtime:.2f} ms more; tarv's own start to its first frame then has "
          f"{medians['ncurses'] - medians['ncurses libraries'] - runtime:.2f} ms to match the ncurses program's")
    # Each program's own start: from where its libraries' load alone writes its byte to its
    # first frame.
    own = {"tarv": medians["tarv"] - medians["C++ runtime"],
           "ncurses": medians["ncurses"] - medians["ncurses libraries"]}
    print(f"each program's own start, its libraries' load taken off: tarv {own['tarv']:.2f} ms, "
          f"ncurses {own['ncurses']:.2f} ms; tarv / ncurses: {own['tarv'] / own['ncurses']:.2f}")


if __name__ == "__main__":
    main()
