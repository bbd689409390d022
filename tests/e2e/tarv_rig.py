"""Drives the real tarv binary in a real terminal: an 80x25 tmux pane (or 80x24) on a
private server.

Each rig runs in a temporary directory of its own (tarv reads and writes plv_key.dat in its
current directory), talks to a tmux server on a socket in that directory with no user
configuration (-f /dev/null), sends keys one at a time, and reads the pane back as text or
cell by cell with attributes (python3-pyte replays the capture, so a full-width character
takes its two columns). Conditions are waited for with a deadline, never by fixed sleeps.

    with TarvRig(key_file=b"...") as rig:
        rig.start()
        rig.wait_for(rig.selection_screen_shown)
        rig.send("Down")
        rig.wait_for(lambda: rig.highlighted(1, 2))
        rig.send("F2")
        assert rig.wait_exit() == 0

What it shares with the other rigs (the binary, the run's directory and key file, waiting)
is rig_common.py's.
"""

import os
import shutil
import signal
import subprocess

import pyte

from rig_common import DISTINCT_BINDINGS, read_key_file, shell_quote, tarv_binary, tool_directory, wait_until, \
    wait_until_waiting_for_input, write_key_file

COLUMNS = 80
ROWS = 25

# The selection screen: table row r stands on screen row r + 5; 1P cells from column 20,
# 2P cells from column 40, each eight columns wide.
CELL_WIDTH = 8


def cell_column(player):
    return 20 if player == 1 else 40


class TarvRig:
    def __init__(self, key_file=DISTINCT_BINDINGS, binary=None, extra_env=None, rows=ROWS, columns=COLUMNS):
        """key_file: the bytes of plv_key.dat, or None for no key file. extra_env: more
        environment for tarv (for example TARV_PRINTER). rows, columns: the pane's size; at
        80x24 the selection screen is seen from its second row, so its rows stand one row
        higher."""
        self.binary = binary or tarv_binary()
        self.rows = rows
        self.columns = columns
        self.extra_env = dict(extra_env or {})
        self.directory = tool_directory("tarv-e2e-", key_file)
        self.socket = os.path.join(self.directory, "tmux.sock")
        self._started = False

    # --- lifetime ----------------------------------------------------------------------
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self._started:
            subprocess.run(self._tmux("kill-server"), capture_output=True)
            self._started = False
        shutil.rmtree(self.directory, ignore_errors=True)

    def start(self, before="", after=""):
        """Starts tarv in the pane. The pane stays readable after tarv ends. before, after:
        shell words around tarv's command line (a umask or a limit before it, redirections
        after it)."""
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", **self.extra_env)
        env.pop("TMUX", None)
        # A placeholder first, so that remain-on-exit is in force before tarv can end.
        self._run("-f", "/dev/null", "new-session", "-d", "-s", "t",
                  "-x", str(self.columns), "-y", str(self.rows), "sleep 100000", env=env)
        self._started = True
        self._run("set", "-g", "remain-on-exit", "on")
        self._run("respawn-pane", "-k", "-t", "t",
                  f"cd {shell_quote(self.directory)} && {before} exec {shell_quote(self.binary)} {after}")

    def start_on_selection_screen(self):
        """Starts tarv and waits until its selection screen shows the first highlight."""
        self.start()
        self.wait_for(self.selection_screen_shown)
        self.wait_for(lambda: self.highlighted(1, 1), what="the first highlight")

    # --- files -------------------------------------------------------------------------
    def key_file_path(self):
        return os.path.join(self.directory, "plv_key.dat")

    def write_key_file(self, data):
        write_key_file(self.directory, data)

    def read_key_file(self):
        return read_key_file(self.directory)

    # --- input -------------------------------------------------------------------------
    def send(self, key):
        """One tmux key name (Up, Enter, F1, C-c, a, ...)."""
        self._run("send-keys", "-t", "t", key)

    def send_text(self, text):
        self._run("send-keys", "-t", "t", "-l", "--", text)  # text may begin with "-"

    def send_hex(self, *byte_values):
        self._run("send-keys", "-t", "t", "-H", *[f"{b:02x}" for b in byte_values])

    # --- the pane ----------------------------------------------------------------------
    def resize(self, rows):
        """Gives the pane `rows` rows; tarv sees the new size as a terminal's resize."""
        self.rows = rows
        self._run("resize-window", "-t", "t", "-y", str(rows))

    def status(self):
        """(dead, exit status or None). A pane can read as dead a moment before tmux has
        collected the exit status; the status is None until then."""
        out = self._run("display", "-p", "-t", "t",
                        "#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}").strip().split("|")
        dead = out[0] == "1"
        if not dead:
            return False, None
        if out[1]:
            return True, int(out[1])
        if len(out) > 2 and out[2]:
            return True, -int(out[2])  # ended by a signal: minus its number
        return True, None

    def text_rows(self):
        """The pane's rows as tmux shows them (trailing blanks trimmed)."""
        lines = self._run("capture-pane", "-p", "-t", "t").split("\n")
        lines = lines[:self.rows]
        return lines + [""] * (self.rows - len(lines))

    def screen(self):
        """The pane cell by cell: a pyte screen fed the capture with attributes."""
        return _replay(self._run("capture-pane", "-p", "-e", "-t", "t").split("\n")[:self.rows], self.rows)

    def final_screen(self):
        """After tarv has ended: the pane as tarv left it. When tmux reports the dead pane
        it writes a line feed on the last row and its message, which pushes the top row
        into the history; the pane's rows above that message are put back together here."""
        if not self.status()[0]:
            raise AssertionError("the pane has not ended")
        lines = self._run("capture-pane", "-p", "-e", "-S", "-", "-t", "t").split("\n")
        while lines and not _strip_sgr(lines[-1]).strip():
            lines.pop()
        if lines and "Pane is dead" in _strip_sgr(lines[-1]):
            lines.pop()
            lines = lines[-self.rows:]
            return _replay([""] * (self.rows - len(lines)) + lines, self.rows)
        return self.screen()

    # --- waiting -----------------------------------------------------------------------
    def wait_for(self, condition, timeout=5.0, what=None):
        wait_until(condition, what or getattr(condition, "__name__", "a condition"), timeout,
                   describe=lambda: "\n" + "\n".join(self.text_rows()))

    def wait_row(self, row, text, timeout=5.0):
        """Waits until 1-based `row` reads `text` (trailing blanks ignored)."""
        self.wait_for(lambda: row_text(self.screen(), row) == text, timeout, f"row {row} to read {text!r}")

    def wait_for_key_wait(self, timeout=5.0):
        """Waits until tarv sleeps waiting for input: after the fatal report's prompt, its
        pause (which throws away the keys that come during it) is over and the key wait has
        begun."""
        wait_until_waiting_for_input(self._pane_pid(), "the wait for a key", timeout,
                                     describe=lambda: "\n" + "\n".join(self.text_rows()))

    def answer_key_wait(self, key="x"):
        """Answers the fatal report's prompt with `key` once its key wait has begun."""
        self.wait_for_key_wait()
        self.send(key)

    def wait_exit(self, timeout=5.0):
        """Waits until tarv has ended; returns its exit status (minus the signal's number
        if a signal ended it)."""
        def collected():
            dead, status = self.status()
            if dead and status is None:
                # Debian's tmux runs libutempter's helper when a pane's terminal closes, and
                # a SIGCHLD that arrives meanwhile is lost: the exit stays unreaped. Another
                # SIGCHLD to our own server makes it look again.
                os.kill(self._server_pid(), signal.SIGCHLD)
            return status is not None
        self.wait_for(collected, timeout, "tarv to end")
        return self.status()[1]

    # --- the tool's screens ----------------------------------------------------------
    def selection_screen_shown(self):
        rows = self.text_rows()
        return rows[self.rows - 1].startswith("1.save 2.終了") and "１Ｐ" in rows[3 - self.hidden_rows()]

    def hidden_rows(self):
        """How many of the selection screen's top rows are out of sight: 1 at 80x24."""
        return 1 if self.rows == ROWS - 1 and self.columns >= COLUMNS else 0

    def highlight(self, screen=None):
        """(player, row) of every highlighted selection cell, the whole cell in reverse."""
        screen = screen or self.screen()
        found = []
        for player in (1, 2):
            for row in range(1, 9):
                if all(cell(screen, row + 5 - self.hidden_rows(), cell_column(player) + i).reverse
                       for i in range(CELL_WIDTH)):
                    found.append((player, row))
        return found

    def highlighted(self, player, row):
        return self.highlight() == [(player, row)]

    # --- plumbing ----------------------------------------------------------------------
    def _pane_pid(self):
        """tarv's process: the pane's shell execs it."""
        return int(self._run("display", "-p", "-t", "t", "#{pane_pid}").strip())

    def _server_pid(self):
        return int(self._run("display", "-p", "#{pid}").strip())

    def _tmux(self, *args):
        return ["tmux", "-S", self.socket, *args]

    def _run(self, *args, env=None):
        result = subprocess.run(self._tmux(*args), capture_output=True, text=True, env=env, timeout=10)
        if result.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout


def cell(screen, row, column):
    """The pyte cell at a 1-based row and column."""
    return screen.buffer[row - 1][column - 1]


def text_at(screen, row, column, width):
    """The text of `width` columns from a 1-based position; a full-width character counts
    two columns (its right half is empty in pyte)."""
    return "".join(cell(screen, row, c).data for c in range(column, column + width))


def row_text(screen, row):
    return text_at(screen, row, 1, COLUMNS).rstrip(" ")


def reverse_columns(screen, row):
    return [c for c in range(1, COLUMNS + 1) if cell(screen, row, c).reverse]


def _replay(lines, rows=ROWS):
    screen = pyte.Screen(COLUMNS, rows)
    stream = pyte.ByteStream(screen)
    for i, line in enumerate(lines):
        stream.feed(f"\x1b[{i + 1};1H\x1b[0m{line}".encode("utf-8"))
    return screen


def _strip_sgr(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\x1b":
            j = i + 1
            while j < len(text) and not text[j].isalpha():
                j += 1
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)
