"""The kitty keyboard protocol's rig: tarv on a fresh pseudo-terminal whose far side plays a
terminal speaking the protocol. It answers CSI ? u with its flags (unless told to answer
only the device attributes) and keeps everything tarv writes; key reports are written by
hand (report()).
"""

import os
import shutil

from pty_rig import PtyRun
from rig_common import DISTINCT_BINDINGS, key_file_lines_in, tarv_binary, text_of, tool_directory

PUSH = b"\x1b[>15u"
POP = b"\x1b[<u"
QUERY = b"\x1b[?u\x1b[c"


class ProtocolTerminal(PtyRun):
    """tarv on a fresh pty in a directory with a key file; this side plays the terminal."""

    def __init__(self, speaks_protocol=True, extra_env=None, key_file=True):
        self.directory = tool_directory("tarv-protocol-", DISTINCT_BINDINGS if key_file else None)
        self.log_path = os.path.join(self.directory, "log")
        self.speaks_protocol = speaks_protocol
        self.answered = 0
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TARV_LOG=self.log_path)
        for name in ("DISPLAY", "WINDOWID", "TARV_HELD_KEYS"):
            env.pop(name, None)
        env.update(extra_env or {})
        super().__init__([tarv_binary()], cwd=self.directory, env=env)

    def close(self):
        super().close()
        shutil.rmtree(self.directory, ignore_errors=True)

    def on_output(self, data):
        # Answer each query once, as a terminal would.
        while self.output.count(QUERY) > self.answered:
            self.answered += 1
            pushed = self.output.count(PUSH) > self.output.count(POP)
            flags = b"\x1b[?11u" if pushed else b"\x1b[?0u"
            self.type((flags if self.speaks_protocol else b"") + b"\x1b[?62;22c")

    def describe(self):
        return f"tarv wrote {bytes(self.output[-300:])!r}"

    def wait_written(self, data, count=1):
        self.wait_for(lambda: self.output.count(data) >= count, f"{data!r} written {count} times")

    def log(self):
        return text_of(self.log_path)

    def key_file_lines(self):
        return key_file_lines_in(self.directory)


def report(code, mods=1, event=1):
    """A kitty key report: CSI code ; mods : event u."""
    if mods == 1 and event == 1:
        return f"\x1b[{code}u".encode()
    return f"\x1b[{code};{mods}:{event}u".encode()


# What a run waits for: the selection screen, a capture's prompt, its confirmation.
SELECTION = "１Ｐ"
PROMPT = "のキーを変更します"
CONFIRMATION = "押されたキーは"
