"""What the three end-to-end rigs share (the tmux rig, tarv_rig.py; the pseudo-terminal rig,
pty_rig.py; the X rig, x_rig.py): the binary under test, a directory of its own
for each run with the key file the tests start from, and waiting on a condition with a
deadline, never a fixed sleep.

Environment: TARV is the binary to run (CTest sets it); TARV_BUILD_DIR is the build tree.
"""

import os
import shlex
import tempfile
import time
import unittest

KEY_FILE = "plv_key.dat"


def key_file_lines(player1, spacer, player2):
    """The key file's 17 lines for two lists of eight (group, mask) pairs and the spacer."""
    return [f"{g},{m}" for g, m in player1] + [f"{spacer},{spacer}"] + [f"{g},{m}" for g, m in player2]


def key_file_bytes(lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


# 1P row r holds r,10r; the spacer 5; 2P row r holds 20+r,100+r: every line differs.
DISTINCT_LINES = key_file_lines([(r, 10 * r) for r in range(1, 9)], 5, [(20 + r, 100 + r) for r in range(1, 9)])
DISTINCT_BINDINGS = key_file_bytes(DISTINCT_LINES)


def build_directory():
    """The build tree (TARV_BUILD_DIR); a test without one skips."""
    build = os.environ.get("TARV_BUILD_DIR")
    if not build:
        raise unittest.SkipTest("TARV_BUILD_DIR is not set (CTest sets it)")
    return build


def tarv_binary():
    path = os.environ.get("TARV")
    if not path:
        build = os.environ.get("TARV_BUILD_DIR", "")
        path = os.path.join(build, "tarv") if build else ""
    if not path or not os.access(path, os.X_OK):
        raise unittest.SkipTest("tarv is not built (CTest sets TARV)")
    return os.path.abspath(path)


def tool_directory(prefix, key_file=DISTINCT_BINDINGS):
    """A fresh directory for one run of the tool, with `key_file` as its plv_key.dat (None:
    no key file). The caller removes it."""
    directory = tempfile.mkdtemp(prefix=prefix)
    if key_file is not None:
        write_key_file(directory, key_file)
    return directory


def write_key_file(directory, data):
    with open(os.path.join(directory, KEY_FILE), "wb") as f:
        f.write(data)


def read_key_file(directory):
    with open(os.path.join(directory, KEY_FILE), "rb") as f:
        return f.read()


def key_file_lines_in(directory):
    """The key file's lines, without their CR LF."""
    return read_key_file(directory).decode("ascii").split("\r\n")[:-1]


def text_of(path):
    """What a file such as TARV_LOG's holds; empty when the tool has written none."""
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def process_state(pid):
    """The process's state letter (R, S, T, Z, ...) as /proc shows it."""
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0]


# The longest wait with a deadline the tool makes before a key wait: the keyboard
# protocol's answer, at most 300 ms. Where /proc/PID/syscall cannot be read (another
# user's process, or ptrace limits such as Yama's), a wait in poll that lasts longer than
# this is taken as the wait with no deadline.
_STEADY_POLL = 0.4


def waiting_for_input(pid):
    """Whether process `pid` sleeps in a wait for input that has no deadline: in ppoll (its
    wait channel says poll) with no timeout (the call's third argument, the timeout, is
    null). The fatal report's pause sleeps in nanosleep, and a wait for a terminal's answer
    or for the ESC timeout has a deadline, so once the report's prompt is up this tells that
    its key wait has begun. None when the call cannot be read (see _STEADY_POLL), False when
    the process is gone."""
    try:
        with open(f"/proc/{pid}/wchan") as f:
            channel = f.read()
    except OSError:
        return False  # gone
    if "poll" not in channel:
        return False
    try:
        with open(f"/proc/{pid}/syscall") as f:
            call = f.read().split()
    except PermissionError:
        return None
    except OSError:
        return False  # gone
    return len(call) > 3 and call[3] == "0x0"


def wait_until_waiting_for_input(pid, what, timeout, describe=None):
    polling_since = [None]

    def waiting():
        state = waiting_for_input(pid)
        if state is not None:
            polling_since[0] = None
            return state
        now = time.monotonic()
        if polling_since[0] is None:
            polling_since[0] = now
        return now - polling_since[0] > _STEADY_POLL

    wait_until(waiting, what, timeout, describe=describe)


def reads_of(pid):
    """How many reads process `pid` has made (its read system calls, /proc/PID/io's syscr);
    0 when that cannot be read."""
    try:
        with open(f"/proc/{pid}/io") as f:
            for line in f:
                if line.startswith("syscr:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def wait_until_read_and_waiting(pid, reads_before, what, timeout, describe=None):
    """Waits until process `pid` has read something since it had made `reads_before` reads,
    and waits for input again: it has taken what was sent and acted on it."""
    wait_until(lambda: reads_of(pid) > reads_before, what + " (a read)", timeout, describe=describe)
    wait_until_waiting_for_input(pid, what, timeout, describe=describe)


def wait_until(condition, what, timeout, interval=0.02, describe=None):
    """Polls `condition` until it holds, or fails after `timeout` seconds saying `what` was
    awaited and, when given, what `describe()` shows then."""
    deadline = time.monotonic() + timeout
    while True:
        if condition():
            return
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}" + (f"; {describe()}" if describe else ""))
        time.sleep(interval)


shell_quote = shlex.quote
