#!/usr/bin/python3
"""The instructions tarv spends on each byte of a paste into its selection screen, counted
by valgrind's callgrind: tarv runs twice on a pseudo-terminal of 80x25 (held keys inferred,
as in side_by_side.py), once given only a cursor key and once given `bytes` of text the
screen ignores before that key, each run ended with F2 once the key is drawn. The
difference of the two runs' counts over `bytes` is what a pasted byte costs, start-up and
ending left out.

    bench/paste_instructions.py [bytes] [build directory]

bytes defaults to 200000; the build directory to build/ of this tree. Needs valgrind and
python3-pyte.
"""

import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import side_by_side  # noqa: E402
from bench_run import peer_environment, scratch_key_file_directory  # noqa: E402

TOP = side_by_side.TOP


def instructions(tarv, pasted, directory, env):
    """The instructions callgrind counted in one run given `pasted` bytes before the key."""
    with tempfile.NamedTemporaryFile(prefix="tarv-callgrind-", delete=False) as f:
        out = f.name
    argv = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", tarv]
    run = side_by_side.Terminal(argv, directory, env)
    try:
        while run.full_frame_at is None:
            if run.take(60.0) is None:
                raise SystemExit("tarv under callgrind drew no first frame")
        run.settle(0.5)
        side_by_side.PASTE_BYTES = pasted
        side_by_side.DEADLINE = 300.0
        side_by_side.paste(run, 7)
        run.settle(0.3)
        run.type(side_by_side.F2)
        run.proc.wait(timeout=60)
    finally:
        run.close()
    with open(out) as f:
        text = f.read()
    os.unlink(out)
    # The totals line of a callgrind profile with the one event it counts by default, Ir.
    totals = re.search(r"^(?:summary|totals): (\d+)", text, re.MULTILINE)
    if not totals:
        raise SystemExit("callgrind wrote no totals")
    return int(totals.group(1))


def main():
    pasted = int(sys.argv[1]) if len(sys.argv) > 1 else 200_000
    build = sys.argv[2] if len(sys.argv) > 2 else os.path.join(TOP, "build")
    if not shutil.which("valgrind"):
        raise SystemExit("paste_instructions.py needs valgrind (scripts/install-deps)")
    directory = scratch_key_file_directory("tarv-paste-")
    env = peer_environment(TARV_HELD_KEYS="inferred")
    tarv = os.path.join(build, "tarv")
    try:
        alone = instructions(tarv, 0, directory, env)
        with_paste = instructions(tarv, pasted, directory, env)
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    print(f"a run with the key alone: {alone:,} instructions; with {pasted:,} bytes before it: {with_paste:,}")
    print(f"instructions per pasted byte: {(with_paste - alone) / pasted:.0f}")


if __name__ == "__main__":
    main()
