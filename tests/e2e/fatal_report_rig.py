"""What the tests that end tarv with its fatal error report share: the report's key prompt,
finding its message among the screen's rows, and tarv under a limit on open files (error 67
where the limit leaves it no descriptor).
"""

import os
import subprocess

from pty_rig import PtyRun, stty_g
from rig_common import tarv_binary, tool_directory

PROMPT = "何かキーを押してください"


class LimitedRun(PtyRun):
    """tarv under a limit on open files (ulimit -n), on a pty whose far side answers the
    device-attributes query as a terminal does. args: tarv's arguments; prepare: called
    with the run's directory before tarv starts."""

    QUERY = b"\x1b[c"

    def __init__(self, test, limit, key_file, args=(), prepare=None, answers=True):
        """answers: the far side answers the query as soon as it sees it; else the test
        types the answer when it likes."""
        self.directory = tool_directory("tarv-limit-", key_file)
        self.answers = answers
        self.answered = 0
        self.modes_before = None
        if prepare:
            prepare(self.directory)
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for name in ("DISPLAY", "WINDOWID", "TARV_HELD_KEYS"):
            env.pop(name, None)
        # The shell execs tarv: its process is the one started.
        super().__init__(["/bin/sh", "-c", 'exec 2> err.txt; ulimit -n "$1" && shift && exec "$@"', "sh", str(limit),
                          tarv_binary(), *args],
                         cwd=self.directory, env=env)
        test.addCleanup(self.close)

    def before_start(self):
        self.modes_before = self.modes()

    def modes(self):
        return stty_g(self.device)

    def past_the_pause(self):
        """Whether tarv has left the report's pause (a sleep) once its prompt is shown."""
        try:
            with open(f"/proc/{self.proc.pid}/wchan") as f:
                return "nanosleep" not in f.read()
        except OSError:
            return True

    def on_output(self, data):
        while self.answers and self.output.count(self.QUERY) > self.answered:
            self.answered += 1
            self.type(b"\x1b[?62;22c")

    def close(self):
        super().close()
        subprocess.run(["rm", "-rf", self.directory], check=False)


def report_rows(rows, message):
    """The index of the report's message line among `rows`, or None while it is not shown."""
    for r, text in enumerate(rows):
        if text == message:
            return r
    return None
