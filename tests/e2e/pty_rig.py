"""A program on the terminal side of a fresh pseudo-terminal, with this side playing the
terminal: what it writes is kept and replayed by python3-pyte, and keys are typed as bytes.
The program runs in a process group of its own, so job-control stops work as under a shell.
TerminalRun also notes the terminal's modes (stty -g) before the program starts, to compare
with what the program leaves.
"""

import fcntl
import os
import select
import signal
import struct
import subprocess
import termios
import time

import pyte

# process_state: also for the tests that use this rig.
from rig_common import process_state, wait_until, wait_until_waiting_for_input

DEADLINE = 10.0


class PtyRun:
    def __init__(self, argv, rows=25, columns=80, cwd=None, env=None, stdin=None, session=None, stdout=None):
        """stdin, stdout: what the program reads as standard input, and writes to as
        standard output, instead of the pty (a file object or descriptor). session: None, the program runs in a process group of its
        own; "controlling", in a session of its own whose controlling terminal is the pty;
        "none", in a session of its own with no controlling terminal at all."""
        self.controller, self.terminal = os.openpty()
        self.set_size(rows, columns)
        self.device = os.ttyname(self.terminal)
        self.screen = pyte.Screen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.output = bytearray()
        self.read_at = None  # time.perf_counter() when the last chunk arrived
        self.read_target = 0  # the program's count of bytes read once it has read all typed
        self.before_start()
        placement = {"process_group": 0}
        if session == "controlling":
            # Standard error is the pty: a session leader takes it as its terminal.
            placement = {"start_new_session": True,
                         "preexec_fn": lambda: fcntl.ioctl(2, termios.TIOCSCTTY, 0)}
        elif session == "none":
            placement = {"start_new_session": True}
        self.proc = subprocess.Popen(argv, stdin=self.terminal if stdin is None else stdin,
                                     stdout=self.terminal if stdout is None else stdout,
                                     stderr=self.terminal, cwd=cwd, env=env,
                                     close_fds=True, **placement)

    def before_start(self):
        """Runs once the pty exists, before the program starts."""

    def on_output(self, data):
        """Runs for every chunk the program wrote, after it was kept and replayed."""

    def set_size(self, rows, columns):
        fcntl.ioctl(self.terminal, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def read(self, timeout=0.05):
        while True:
            ready, _, _ = select.select([self.controller], [], [], timeout)
            if not ready:
                return
            try:
                data = os.read(self.controller, 65536)
            except OSError:
                return
            if not data:
                return
            self.read_at = time.perf_counter()
            self.output += data
            self.stream.feed(data)
            self.on_output(data)

    def describe(self):
        return "screen:\n" + "\n".join(self.screen.display)

    def wait_for(self, condition, what):
        def arrived():
            self.read()
            return condition()
        wait_until(arrived, what, DEADLINE, interval=0, describe=self.describe)

    def wait_for_key_wait(self, what="the wait for a key"):
        """Waits until the program sleeps waiting for input: after the fatal report's prompt,
        its pause is over and the key wait has begun, so a key typed now ends it."""
        self.read()
        wait_until_waiting_for_input(self.proc.pid, what, DEADLINE, describe=self.describe)

    def wait_exit(self):
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            self.read()
            code = self.proc.poll()
            if code is not None:
                self.read()
                return code
        raise AssertionError(f"the program did not end; {self.describe()}")

    def shows(self, text):
        return any(text in line for line in self.screen.display)

    def type(self, data):
        # The bytes reach the terminal's input queue a moment after the write (the kernel
        # moves them there on its own time), so an empty queue alone does not say they were
        # read: the program's count of bytes read must also have grown by them.
        self.read_target = max(self.read_target, self.bytes_read()) + len(data)
        os.write(self.controller, data)

    def bytes_read(self):
        """How many bytes the program has read so far, from anything; 0 once it is gone."""
        try:
            with open(f"/proc/{self.proc.pid}/io") as io:
                for line in io:
                    if line.startswith("rchar:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0

    def unread(self):
        """How many typed bytes the program has not read yet."""
        return struct.unpack("i", fcntl.ioctl(self.terminal, termios.FIONREAD, b"\0\0\0\0"))[0]

    def wait_read(self, what="the typed keys to be read"):
        def taken():
            return self.unread() == 0 and (self.bytes_read() >= self.read_target
                                           or self.proc.poll() is not None)
        end = time.monotonic() + DEADLINE
        while not taken() and time.monotonic() < end:
            self.read(0.01)
        if not taken():
            raise AssertionError(f"timed out waiting for {what}; {self.describe()}")
        self.read()

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.close(self.controller)
        os.close(self.terminal)


def stty_g(device):
    """The terminal's modes as `stty -g` prints them."""
    return subprocess.run(["stty", "-g", "-F", device], check=True, capture_output=True,
                          text=True).stdout.strip()


class TerminalRun(PtyRun):
    """One program on a fresh pty of the given size, with the terminal's modes at hand."""

    def before_start(self):
        self.modes_before = stty_g(self.device)

    def resize(self, rows, columns):
        self.set_size(rows, columns)
        self.screen.resize(rows, columns)
        os.kill(self.proc.pid, signal.SIGWINCH)

    def row(self, r):
        """Row r (1-based) as text, right halves of wide characters skipped."""
        return "".join(self.screen.buffer[r - 1][c].data for c in range(self.screen.columns)).rstrip()

    def cell(self, r, c):
        return self.screen.buffer[r - 1][c - 1]

    def signal(self, sig):
        os.kill(self.proc.pid, sig)

    def modes(self):
        return stty_g(self.device)
