"""The X rig: a private Xvfb, keys injected into it with xdotool as a user presses them,
and tarv in a terminal window on that display, its screen read back and its key file
checked; with the captures every terminal on X must get right (XCaptureCases), which each
test module of a terminal runs with its own window class.

Each test module starts its own Xvfb on a display number Xvfb picks itself, and stops it;
the tests skip, saying why, where Xvfb, xdotool or the terminal is missing or no display
can be started. What it shares with the other rigs (the binary, the run's directory and key
file, waiting) is rig_common.py's.
"""

import os
import shutil
import signal
import subprocess
import time
import unittest

import rig_common
from rig_common import DISTINCT_LINES, key_file_lines_in, shell_quote, tarv_binary, text_of, tool_directory

DEADLINE = 15.0
# How long a user's finger keeps a key down before the next key or letting it go. A duration
# the tests mean, not a wait for anything: the X server has a key down in its keymap once
# xdotool has pressed it.
FINGER = 0.15
ROWS_PROMPT = "のキーを変更します"
ROW_CONFIRMATION = "押されたキーは"
SELECTION_MARK = "１Ｐ"


def need(program):
    path = shutil.which(program)
    if not path:
        raise unittest.SkipTest(f"{program} is not installed (.ci/run installs it)")
    return path


def wait_until(condition, what, describe=None):
    rig_common.wait_until(condition, what, DEADLINE, interval=0.05, describe=describe)


class XServer:
    """A private Xvfb, on the first display number free (Xvfb picks it), without server-side
    key repeat, so a key held by xdotool is pressed once."""

    def __init__(self):
        need("Xvfb")
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-r"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        end = time.monotonic() + DEADLINE
        while not number.endswith(b"\n") and time.monotonic() < end and self.proc.poll() is None:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            self.stop()
            raise unittest.SkipTest("Xvfb could not start a display")
        self.display = ":" + number.strip().decode()

    def env(self, **extra):
        env = dict(os.environ, DISPLAY=self.display, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for name in ("WINDOWID", "WAYLAND_DISPLAY", "TMUX", "TARV_HELD_KEYS", "TARV_LOG",
                     "SSH_CONNECTION", "SSH_CLIENT", "SSH_TTY", "KITTY_WINDOW_ID", "KITTY_LISTEN_ON"):
            env.pop(name, None)
        env.update(extra)
        return env

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class XKeys:
    """Keys as a user presses them, injected into the X server (XTEST) with xdotool."""

    def __init__(self, server):
        need("xdotool")
        self.env = server.env()

    def run(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=10)

    def down(self, key):
        self.run("keydown", key)

    def up(self, key):
        self.run("keyup", key)

    def tap(self, key):
        """As xdotool key does: held for about 11 ms, far less than a finger."""
        self.run("key", key)

    def press_and_keep(self, key):
        """Presses `key` a finger's time before whatever comes next, as a hand presses the
        key (a modifier, say) it holds with another."""
        self.down(key)
        time.sleep(FINGER)

    def hold(self, key):
        """Pressed and let go after a finger's time."""
        self.press_and_keep(key)
        self.up(key)

    def point_at_window(self):
        # No window manager: keys go to the window under the pointer.
        self.run("mousemove", "200", "150")


class TarvWindow:
    """tarv in a temporary directory with a key file, in a terminal window on `server`.
    `screen_rows()` reads the screen back; `log()` is what TARV_LOG received."""

    def __init__(self, server, extra_env=None):
        self.server = server
        self.binary = tarv_binary()
        self.directory = tool_directory("tarv-heldkeys-")
        self.log_path = os.path.join(self.directory, "held-keys.log")
        self.extra_env = dict(extra_env or {})
        self.proc = None
        self.tarv_pid = None

    def tarv_env(self):
        return dict(TARV_LOG=self.log_path, **self.extra_env)

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.directory, ignore_errors=True)

    def log(self):
        return text_of(self.log_path)

    def key_file_lines(self):
        return key_file_lines_in(self.directory)

    def row(self, r):
        rows = self.screen_rows()
        return rows[r - 1] if len(rows) >= r else ""

    def describe(self):
        return "screen:\n" + "\n".join(self.screen_rows())

    def wait_row(self, r, text, what):
        wait_until(lambda: text in self.row(r), what, self.describe)

    def wait_for_key_wait(self, what):
        """Waits until tarv sleeps waiting for a key. Once a screen shows, that is when tarv
        has drawn all of it and is past what it does before the wait (the capture's drain,
        the choice of the held-key source at the start)."""
        if self.tarv_pid is None:
            wait_until(self.found_tarv, "tarv's process", self.describe)
        rig_common.wait_until_waiting_for_input(self.tarv_pid, what, DEADLINE, describe=self.describe)

    def found_tarv(self):
        """Whether tarv's process is found, and its id kept: whichever terminal started it,
        it runs the binary in this run's own directory."""
        binary = os.path.realpath(self.binary)
        directory = os.path.realpath(self.directory)
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                if os.readlink(f"/proc/{entry}/cwd") == directory and os.readlink(f"/proc/{entry}/exe") == binary:
                    self.tarv_pid = int(entry)
                    return True
            except OSError:
                continue  # gone, or not ours
        return False

    def wait_exit(self):
        self.proc.wait(DEADLINE)
        return self.proc.returncode

    # --- the tool's screens, driven by `keys` ----------------------------------------
    def wait_selection(self):
        """The selection screen drawn, and tarv waiting for its next key."""
        self.wait_row(4, SELECTION_MARK, "the selection screen")
        self.wait_for_key_wait("the selection screen's wait for a key")

    def wait_first_screen(self):
        """The selection screen after the start, and tarv waiting for its first key, the
        held-key source chosen and logged. A terminal that could not open its window on this
        display ends before tarv has logged anything: that is no fault of tarv's."""
        def shown():
            if self.proc.poll() is not None and not self.log():
                raise unittest.SkipTest(f"{type(self).__name__}: the terminal could not run on Xvfb "
                                        f"(it ended with {self.proc.returncode} before tarv started)")
            return SELECTION_MARK in self.row(4)
        wait_until(shown, "the selection screen", self.describe)
        self.wait_for_key_wait("the first wait for a key")

    def open_capture(self, keys, down_moves):
        """Opens the capture `down_moves` rows down and returns once it waits for a fresh key,
        past its drain. The moves and RETURN go in one after another: tarv takes keys in the
        order they come, however fast."""
        for _ in range(down_moves):
            keys.tap("Down")
        keys.tap("Return")
        self.wait_row(1, ROWS_PROMPT, "the capture prompt")
        self.wait_for_key_wait("the capture's wait for a fresh key, past its drain")

    def acknowledge(self, keys):
        self.wait_row(1, ROW_CONFIRMATION, "the confirmation")
        keys.tap("x")
        self.wait_selection()


class XtermTarv(TarvWindow):
    """xterm running tmux running tarv: tmux shows the screen (capture-pane)."""

    def start(self):
        need("xterm")
        need("tmux")
        self.socket = os.path.join(self.directory, "tmux.sock")
        env = " ".join(f"{name}={shell_quote(value)}" for name, value in self.tarv_env().items())
        # What tarv writes to standard error goes to a file, read once it has ended.
        pane = (f"cd {shell_quote(self.directory)} && exec env {env} {shell_quote(self.binary)} "
                f"2>{shell_quote(self.stderr_path)}")
        tmux = ["tmux", "-S", self.socket, "-f", "/dev/null", "new-session", pane, ";", "set", "-g", "status", "off"]
        self.proc = subprocess.Popen(
            ["xterm", "-geometry", "80x25+0+0", "-u8", "-fa", "DejaVu Sans Mono", "-e", *tmux],
            env=self.server.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    @property
    def stderr_path(self):
        return os.path.join(self.directory, "tarv.stderr")

    def stderr(self):
        return text_of(self.stderr_path)

    def screen_rows(self):
        result = subprocess.run(["tmux", "-S", self.socket, "capture-pane", "-p"], capture_output=True, text=True)
        return result.stdout.split("\n") if result.returncode == 0 else []


class XtermDirectTarv(TarvWindow):
    """tarv run by xterm itself, nothing between them: what xterm sends is what tarv reads,
    and what tarv asks of the terminal xterm does. Its screen is not read back: each step
    waits until tarv has read the keys sent and waits for the next ones."""

    def start(self):
        need("xterm")
        env = dict(self.server.env(), **self.tarv_env())
        env.pop("TERM", None)  # xterm sets its own, and XTERM_VERSION
        command = f"cd {shell_quote(self.directory)} && exec {shell_quote(self.binary)} 2>tarv.stderr"
        self.proc = subprocess.Popen(
            ["xterm", "-geometry", "80x25+0+0", "-u8", "-fa", "DejaVu Sans Mono", "-e", "sh", "-c", command],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def screen_rows(self):
        return []

    def wait_first_screen(self):
        wait_until(self.found_tarv, "tarv's process")
        self.wait_for_key_wait("the first wait for a key")

    def send(self, keys, what, *xdotool_keys):
        """Taps each key, and returns once tarv has read them and waits for more."""
        before = rig_common.reads_of(self.tarv_pid)
        for key in xdotool_keys:
            keys.tap(key)
        rig_common.wait_until_read_and_waiting(self.tarv_pid, before, what, DEADLINE)


class XCaptureCases:
    """The captures both X rigs check: the same keys, the same bindings saved."""

    window_class = None
    expected_source = None
    # What the US = key types on the confirmation: the terminal's own character, or, where
    # keys are reported, what the PC-9801 key in its place types.
    us_equal_types = "="

    @classmethod
    def setUpClass(cls):
        tarv_binary()
        cls.server = XServer()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def start_tarv(self, extra_env=None):
        window = self.window_class(self.server, extra_env)
        self.addCleanup(window.close)
        window.start()
        keys = XKeys(self.server)
        window.wait_first_screen()
        keys.point_at_window()
        return window, keys

    def test_held_keys_are_captured_as_a_pc9801_senses_them(self):
        window, keys = self.start_tarv()
        self.assertIn(f"held keys: using {self.expected_source}", window.log())

        # 1P row 1: SHIFT held, then A: group 14 mask 1, SHIFT's group being the higher.
        window.open_capture(keys, 0)
        keys.press_and_keep("shift")
        keys.down("a")
        window.wait_row(1, ROW_CONFIRMATION, "the confirmation of SHIFT+A")
        keys.up("a")
        keys.up("shift")
        window.acknowledge(keys)

        # 1P row 2: S held from before the capture, then A: both keys of group 3.
        keys.press_and_keep("s")
        window.open_capture(keys, 1)
        keys.down("a")
        window.wait_row(1, ROW_CONFIRMATION, "the confirmation of S and A")
        keys.up("a")
        keys.up("s")
        window.acknowledge(keys)

        # 1P row 3: a quick tap of A, up before anyone could sense it: still A.
        window.open_capture(keys, 2)
        keys.tap("a")
        window.acknowledge(keys)

        keys.tap("F1")
        self.assertEqual(window.wait_exit(), 0)
        expected = list(DISTINCT_LINES)
        expected[0] = "14,1"
        expected[1] = "3,96"
        expected[2] = "3,32"
        self.assertEqual(window.key_file_lines(), expected, "log:\n" + window.log())

    def test_keys_whose_characters_jis_types_with_shift_are_their_own_keys(self):
        # Xvfb's keyboard is a US one. The JIS layout types * and + with SHIFT, and = with
        # SHIFT on the - key; held alone, each key stores itself: the keypad's * and + their
        # PC-9801 keypad keys, US = the ^ key in its place, never SHIFT.
        window, keys = self.start_tarv()
        for row, (key, typed) in enumerate((("KP_Multiply", "*"), ("KP_Add", "+"), ("equal", self.us_equal_types))):
            window.open_capture(keys, row)
            keys.down(key)
            window.wait_row(1, ROW_CONFIRMATION, f"the confirmation of {key}")
            self.assertIn(typed + "です。", window.row(2), f"{key}: the confirmation shows what it typed")
            keys.up(key)
            window.acknowledge(keys)
        keys.tap("F1")
        self.assertEqual(window.wait_exit(), 0)
        expected = list(DISTINCT_LINES)
        expected[0:3] = ["8,32", "9,2", "1,16"]
        self.assertEqual(window.key_file_lines(), expected, "log:\n" + window.log())
