"""What the benchmarks that start tarv beside its peers share: a scratch directory with a
key file of the same binding everywhere, and an environment that asks nothing of X and
writes no log, in a UTF-8 locale on an xterm."""

import os
import tempfile


def scratch_key_file_directory(prefix):
    """A fresh directory holding plv_key.dat; the caller removes it."""
    directory = tempfile.mkdtemp(prefix=prefix)
    with open(os.path.join(directory, "plv_key.dat"), "wb") as f:
        f.write(b"1,1\r\n" * 17)
    return directory


def peer_environment(**settings):
    """This process's environment without the display, the held-key choice and the log,
    in C.UTF-8 on xterm-256color, with `settings` on top."""
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
    for name in ("DISPLAY", "WINDOWID", "TARV_HELD_KEYS", "TARV_LOG"):
        env.pop(name, None)
    env.update(settings)
    return env
