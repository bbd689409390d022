"""plvkey set --image killed at random moments, a few hundred times, on a FAT12 floppy and
on a FAT32 hard disk: after every kill the key file inside the image reads as its old
content or its new one, never anything else, and fsck.fat finds nothing wrong with the
volume but lost clusters (the new content's, or the old content's, that a kill between the
copy-on-write's steps leaves unused) and, on FAT32, a count of free clusters left unknown."""

import os
import random
import shutil
import subprocess
import tempfile
import time
import unittest

from disk_image_files import DiskImage, tools_missing
from kill_rig import kill_after
from rig_common import DISTINCT_BINDINGS, build_directory

KILLS = 300
# The 2P bomb line (row 3 of 2P, the file's 12th line) as each key sets it.
BOMB_LINE = {"Z": b"5,2", "X": b"5,4"}


def with_bomb(content, key):
    lines = content.split(b"\r\n")
    lines[11] = BOMB_LINE[key]
    return b"\r\n".join(lines)


class ImageKillTest(unittest.TestCase):
    def setUp(self):
        reason = tools_missing()
        if reason:
            self.skipTest(reason)
        self.plvkey = os.path.join(build_directory(), "plvkey")
        self.directory = tempfile.mkdtemp(prefix="tarv-kills-")
        self.addCleanup(shutil.rmtree, self.directory, ignore_errors=True)

    def set_bomb(self, image, key):
        return subprocess.Popen([self.plvkey, "set", "2p", "bomb", key, "--image", image.path],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def test_a_kill_at_any_moment_leaves_the_old_key_file_or_the_new(self):
        self.kill_sets(DiskImage.floppy(self.directory, DISTINCT_BINDINGS), KILLS)

    def test_on_fat32_too(self):
        self.kill_sets(DiskImage.fat32(self.directory, DISTINCT_BINDINGS), KILLS // 3)

    def kill_sets(self, image, kills):
        # How long a whole set takes here: the kills fall anywhere from its start to its end.
        started = time.monotonic()
        for key in ("Z", "X", "Z", "X"):
            self.assertEqual(self.set_bomb(image, key).wait(timeout=30), 0)
        span = (time.monotonic() - started) / 4
        current = image.key_file()
        self.assertEqual(current, with_bomb(DISTINCT_BINDINGS, "X"))

        seen = {"old": 0, "new": 0, "lost clusters": 0}
        chance = random.Random(20)
        for kill in range(kills):
            key = "X" if current.split(b"\r\n")[11] == BOMB_LINE["Z"] else "Z"
            new = with_bomb(current, key)
            # The moment of the kill is the test's input: drawn at random over the run.
            kill_after(self.set_bomb(image, key), chance.uniform(0, span * 1.2))
            content = image.key_file()
            self.assertIn(content, (current, new), f"kill {kill}: the key file is neither old nor new")
            seen["old" if content == current else "new"] += 1
            volume_faults = image.fsck_faults(stopped=True)
            self.assertEqual(volume_faults, [], f"kill {kill}: fsck.fat finds more than lost clusters")
            current = content
            # Given back, as chkdsk /f would, so that lost clusters never fill the disk.
            if image.reclaim_lost_clusters():
                seen["lost clusters"] += 1
        print(f"\n{kills} kills in runs of {span * 1000:.1f} ms: {seen}")
        self.assertGreater(seen["old"], 0, "some kills came before the switch")
        self.assertGreater(seen["new"], 0, "some came after it")


if __name__ == "__main__":
    unittest.main()
