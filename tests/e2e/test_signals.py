"""Every signal whose default action ends a process, sent to tarv on its selection screen on a
pseudo-terminal that speaks the kitty keyboard protocol: the terminal is given back each
time, its modes as they were (stty -g), the cursor shown and the protocol's flags popped.

A signal that asks for the end works as the quit key does: the exit screen, exit status 0.
A signal that reports a fault or a spent resource gives the terminal back and then ends tarv
as it would have ended it. The key file is unchanged either way. An end signal ends tarv
within a moment also while nobody takes its output. The real-time signals are blocked until
the first frame is out; one that comes before is taken then, and none is left blocked once
tarv waits for keys.
"""

import fcntl
import os
import resource
import select
import shutil
import signal
import subprocess
import termios
import time
import tty
import unittest

from protocol_rig import POP, PUSH, SELECTION, ProtocolTerminal
from pty_rig import PtyRun, stty_g
from rig_common import DISTINCT_BINDINGS, KEY_FILE, read_key_file, tarv_binary, tool_directory, wait_until

END_SIGNALS = [signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2,
               signal.SIGALRM, signal.SIGPWR, signal.SIGIO, signal.SIGRTMIN, signal.SIGRTMIN + 7, signal.SIGRTMAX]
FAULT_SIGNALS = [signal.SIGSEGV, signal.SIGBUS, signal.SIGILL, signal.SIGFPE, signal.SIGABRT, signal.SIGXCPU,
                 signal.SIGXFSZ, signal.SIGSYS, signal.SIGTRAP, signal.SIGSTKFLT, signal.SIGVTALRM, signal.SIGPROF]


class SignalTerminal(ProtocolTerminal):
    def before_start(self):
        self.modes_before = stty_g(self.device)


def name_of(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"SIGRTMIN+{number - signal.SIGRTMIN}"


class StalledRun(PtyRun):
    """tarv on a pty, its modes noted before it starts. `stdout`: its standard output
    instead of the pty. `stalled`: the terminal takes nothing from the start."""

    def __init__(self, stdout=None, stalled=False):
        self.directory = tool_directory("tarv-stalled-")
        self.stalled = stalled
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TARV_HELD_KEYS="inferred")
        super().__init__([tarv_binary()], cwd=self.directory, env=env, stdout=stdout)

    def before_start(self):
        self.modes_before = stty_g(self.device)
        if self.stalled:
            # The terminal takes more while its output is not processed, as once tarv has
            # it raw: filled raw, so that no room is left for tarv's first frame either.
            modes = termios.tcgetattr(self.terminal)
            tty.setraw(self.terminal)
            self.stall_terminal()
            termios.tcsetattr(self.terminal, termios.TCSANOW, modes)

    def stall_terminal(self):
        """From now on the terminal takes nothing more from tarv: what it was sent stays
        unread, and its room is filled up (from a descriptor of its own, so that tarv's
        stays blocking). The kernel moves what was written on into the far side's buffers
        a moment later, which makes room again: filled until it takes nothing for 50 ms."""
        other = os.open(self.device, os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY)
        try:
            fill(other)
            while wait_briefly(lambda: fill(other) > 0, 0.05):
                pass
        finally:
            os.close(other)

    def stall_at_a_redraw(self):
        """On the selection screen, the terminal stalled, and moves typed until a redraw's
        write blocks: the terminal may still have had room for the first few frames."""
        self.wait_for(lambda: self.shows(SELECTION), "the selection screen")
        self.wait_for_key_wait()
        self.stall_terminal()
        for _ in range(200):
            self.type(b"\x1b[B")
            if wait_briefly(self.writing):
                break

    def writing(self):
        """Whether tarv sleeps in write(2), the system call numbered 1."""
        try:
            with open(f"/proc/{self.proc.pid}/syscall") as f:
                return f.read().split()[0] == "1"
        except (OSError, IndexError):
            return False

    def close(self):
        super().close()
        shutil.rmtree(self.directory, ignore_errors=True)


def blocked_signals(pid):
    """The signal mask of process `pid`, as a number (SigBlk in its status)."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("SigBlk:"):
                return int(line.split()[1], 16)
    raise AssertionError(f"no SigBlk in /proc/{pid}/status")


def full_pipe():
    """A pipe of 4 KiB whose room is all taken: (read end, write end)."""
    reader, writer = os.pipe()
    fcntl.fcntl(writer, fcntl.F_SETPIPE_SZ, 4096)
    os.set_blocking(writer, False)
    fill(writer)
    os.set_blocking(writer, True)
    return reader, writer


def wait_briefly(condition, seconds=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.005)
    return False


def fill(fd):
    """Writes to the non-blocking `fd` until it takes nothing more: how much it took."""
    taken = 0
    try:
        while True:
            taken += os.write(fd, b"x" * 4096)
    except BlockingIOError:
        pass
    return taken


class SignalTest(unittest.TestCase):
    def setUp(self):
        # The fault signals' default action dumps core: none in the test's directories.
        limits = resource.getrlimit(resource.RLIMIT_CORE)
        resource.setrlimit(resource.RLIMIT_CORE, (0, limits[1]))
        self.addCleanup(resource.setrlimit, resource.RLIMIT_CORE, limits)

    def test_every_signal_that_ends_tarv_gives_the_terminal_back(self):
        cases = [(s, True) for s in END_SIGNALS] + [(s, False) for s in FAULT_SIGNALS]
        for number, asks_for_the_end in cases:
            with self.subTest(name_of(number)):
                run = SignalTerminal()
                try:
                    run.wait_for(lambda: run.shows(SELECTION), "the selection screen")
                    run.wait_written(PUSH)
                    run.wait_for_key_wait()
                    # SIGTSTP alone stays blocked: it waits there, watched, until tarv stops by it.
                    self.assertEqual(blocked_signals(run.proc.pid), 1 << (signal.SIGTSTP - 1),
                                     "no other signal left blocked")
                    raw = stty_g(run.device)
                    self.assertNotEqual(raw, run.modes_before, "raw mode while tarv runs")
                    self.assertTrue(run.screen.cursor.hidden)
                    run.proc.send_signal(number)
                    if asks_for_the_end:
                        self.assertEqual(run.wait_exit(), 0)
                        self.assertTrue(run.shows("end program"), "the exit screen, as for the quit key")
                    else:
                        self.assertEqual(run.wait_exit(), -number, "ended by the signal itself")
                    self.assertEqual(stty_g(run.device), run.modes_before, "the terminal's modes as they were")
                    self.assertFalse(run.screen.cursor.hidden, "the cursor shown")
                    self.assertEqual(run.output.count(POP), run.output.count(PUSH), "the protocol's flags popped")
                    self.assertEqual(read_key_file(run.directory), DISTINCT_BINDINGS)
                    self.assertEqual(sorted(n for n in os.listdir(run.directory) if n != "log"), [KEY_FILE])
                finally:
                    run.close()

    def test_an_end_signal_ends_tarv_at_once_while_nobody_takes_its_output(self):
        # What tarv writes never arrives: a moment after the signal it is gone, the
        # terminal's modes given back and the rest of its output dropped.
        for what in ("standard output a full pipe nobody reads", "a terminal that takes nothing"):
            with self.subTest(what):
                pipe = full_pipe() if what.startswith("standard") else None
                run = StalledRun(stdout=pipe[1] if pipe else None)
                try:
                    if pipe:
                        os.close(pipe[1])
                    else:
                        run.stall_at_a_redraw()
                    wait_until(run.writing, "tarv's write to block", 10.0)
                    self.assertNotEqual(stty_g(run.device), run.modes_before, "raw mode while tarv runs")
                    sent = time.monotonic()
                    run.proc.send_signal(signal.SIGTERM)
                    self.assertEqual(run.proc.wait(timeout=10), 0, "the end the quit key makes")
                    self.assertLess(time.monotonic() - sent, 2.0, "within a moment")
                    self.assertEqual(stty_g(run.device), run.modes_before, "the terminal's modes as they were")
                    self.assertEqual(read_key_file(run.directory), DISTINCT_BINDINGS)
                finally:
                    run.close()
                    if pipe:
                        os.close(pipe[0])

    def test_a_fault_signal_ends_tarv_at_once_while_the_terminal_takes_nothing(self):
        # The terminal's queue is full: the restore's bytes cannot go out, and must not be
        # waited for. At the first frame (the terminal stalled before tarv starts) and at a
        # redraw (stalled on the selection screen), each fault signal ends tarv within half
        # a second, by that signal, its modes given back.
        for moment in ("the first frame", "a redraw"):
            for number in FAULT_SIGNALS:
                with self.subTest(f"{name_of(number)} at {moment}"):
                    run = StalledRun(stalled=moment == "the first frame")
                    try:
                        if moment == "a redraw":
                            run.stall_at_a_redraw()
                        wait_until(run.writing, f"tarv's write of {moment} to block", 10.0)
                        self.assertNotEqual(stty_g(run.device), run.modes_before, "raw mode while tarv runs")
                        sent = time.monotonic()
                        run.proc.send_signal(number)
                        try:
                            code = run.proc.wait(timeout=0.5)
                        except subprocess.TimeoutExpired:
                            self.fail(f"tarv still runs half a second after {name_of(number)}")
                        self.assertLess(time.monotonic() - sent, 0.5)
                        self.assertEqual(code, -number, "ended by the signal itself")
                        self.assertEqual(stty_g(run.device), run.modes_before, "the terminal's modes as they were")
                        self.assertEqual(read_key_file(run.directory), DISTINCT_BINDINGS)
                    finally:
                        run.close()

    def test_a_real_time_signal_before_the_first_frame_is_taken_once_the_frame_is_out(self):
        # Standard output a full pipe: the first frame's write blocks, and the real-time
        # signal sent meanwhile waits until the pipe is read, then ends the run as the quit
        # key does, the terminal's modes given back.
        reader, writer = full_pipe()
        run = StalledRun(stdout=writer)
        try:
            os.close(writer)
            wait_until(run.writing, "tarv's first write to block", 10.0)
            run.proc.send_signal(signal.SIGRTMIN + 3)
            end = time.monotonic() + 10
            while run.proc.poll() is None and time.monotonic() < end:
                readable, _, _ = select.select([reader], [], [], 0.05)
                if readable and not os.read(reader, 65536):
                    break
            self.assertEqual(run.proc.wait(timeout=10), 0, "the end the quit key makes")
            self.assertEqual(stty_g(run.device), run.modes_before, "the terminal's modes as they were")
            self.assertEqual(read_key_file(run.directory), DISTINCT_BINDINGS)
        finally:
            run.close()
            os.close(reader)


if __name__ == "__main__":
    unittest.main()
