"""The key file in a folder of a FAT file system, mounted with fusefat, as a user keeps the
game's files beside an emulator's disk images: such a file system has no Unix modes, and
refuses to set one (fusefat answers ENOSYS). tarv's save and plvkey's set still replace
the key file, under the name it was found by (PLV_KEY.DAT, as DOS wrote it), with no
second file and nothing left behind, and the volume stays sound."""

import os
import shutil
import subprocess
import unittest

from rig_common import DISTINCT_BINDINGS, build_directory
from tarv_rig import TarvRig

# The spacer line holds two numbers; tarv writes the second back twice, so a save shows.
SOURCE = DISTINCT_BINDINGS.replace(b"\r\n5,5\r\n", b"\r\n1,5\r\n")
SAVED = DISTINCT_BINDINGS

TOOLS = ("fusefat", "mkfs.fat", "fsck.fat", "mcopy", "mdir", "mtype")


def fat_tools_missing():
    """Why no FAT folder can be mounted here, or None."""
    if not os.path.exists("/dev/fuse"):
        return "no /dev/fuse"
    # Debian lets every user mount with FUSE (fusermount is set-user-ID); a machine that
    # keeps /dev/fuse to root does not.
    if not os.access("/dev/fuse", os.R_OK | os.W_OK):
        return "/dev/fuse is closed to this user, so fusefat cannot mount a FAT image"
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if shutil.which("fusermount") is None and shutil.which("fusermount3") is None:
        missing.append("fusermount")
    if missing:
        return "not installed: " + ", ".join(missing) + " (Debian's fusefat, dosfstools and mtools)"
    return None


def mtools(*argv):
    return subprocess.run(argv, env=dict(os.environ, MTOOLS_SKIP_CHECK="1"), check=True, capture_output=True)


class FatFolder:
    """A 1.44 MB FAT12 image in `directory` holding PLV_KEY.DAT, mounted at directory/fat."""

    def __init__(self, test, directory, key_file=SOURCE):
        self.image = os.path.join(directory, "fat.img")
        self.mount_point = os.path.join(directory, "fat")
        subprocess.run(["mkfs.fat", "-C", self.image, "1440"], check=True, capture_output=True)
        source = os.path.join(directory, "source.dat")
        with open(source, "wb") as f:
            f.write(key_file)
        # mcopy writes an upper-case 8.3 name as DOS does, with no long name.
        mtools("mcopy", "-i", self.image, source, "::PLV_KEY.DAT")
        os.unlink(source)
        os.mkdir(self.mount_point)
        mounted = subprocess.run(["fusefat", "-o", "rw+", self.image, self.mount_point], capture_output=True, text=True)
        if mounted.returncode != 0:
            test.skipTest(f"fusefat could not mount the image: {mounted.stderr.strip()}")
        self.mounted = True
        test.addCleanup(self.unmount)

    def unmount(self):
        if self.mounted:
            tool = shutil.which("fusermount") or shutil.which("fusermount3")
            if subprocess.run([tool, "-u", self.mount_point], capture_output=True).returncode != 0:
                # Still in use, by a tarv that a failed test left running: detached now, gone
                # once that ends.
                subprocess.run([tool, "-u", "-z", self.mount_point], check=True, capture_output=True)
            self.mounted = False

    def names(self):
        """The volume's file names, as the image holds them (read after the unmount)."""
        listing = mtools("mdir", "-b", "-a", "-i", self.image, "::").stdout.decode()
        return sorted(line.rsplit("/", 1)[-1] for line in listing.splitlines() if line.strip())

    def key_file(self):
        return mtools("mtype", "-i", self.image, "::PLV_KEY.DAT").stdout

    def check_volume(self, test):
        done = subprocess.run(["fsck.fat", "-n", self.image], capture_output=True, text=True)
        test.assertEqual(done.returncode, 0, done.stdout + done.stderr)


class FatFolderTest(unittest.TestCase):
    def setUp(self):
        reason = fat_tools_missing()
        if reason:
            self.skipTest(reason)

    def test_tarv_saves_the_key_file_on_a_fat_folder(self):
        rig = TarvRig(key_file=None)
        self.addCleanup(rig.close)
        fat = FatFolder(self, rig.directory)
        rig.start(before="cd fat &&", after="2> ../err.txt")
        rig.wait_for(rig.selection_screen_shown)
        rig.wait_for(lambda: rig.highlighted(1, 1))
        rig.send("F1")
        self.assertEqual(rig.wait_exit(), 0, "the save worked: " + "\n".join(rig.text_rows()))
        with open(os.path.join(rig.directory, "err.txt"), "rb") as f:
            self.assertEqual(f.read(), b"")
        fat.unmount()
        self.assertEqual(fat.names(), ["PLV_KEY.DAT"], "one file, under its own name: no second, no fresh file")
        self.assertEqual(fat.key_file(), SAVED)
        fat.check_volume(self)

    def test_plvkey_set_changes_the_key_file_on_a_fat_folder(self):
        plvkey = os.path.join(build_directory(), "plvkey")
        rig = TarvRig(key_file=None)  # only for its directory
        self.addCleanup(rig.close)
        fat = FatFolder(self, rig.directory)
        done = subprocess.run([plvkey, "set", "2p", "bomb", "Z"], cwd=fat.mount_point, capture_output=True,
                              timeout=30, env=dict(os.environ, LANG="C", LC_ALL="C"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, b"2P bomb: Z (5,2)\n")
        fat.unmount()
        self.assertEqual(fat.names(), ["PLV_KEY.DAT"])
        self.assertEqual(fat.key_file(), SAVED.replace(b"\r\n23,103\r\n", b"\r\n5,2\r\n"))
        fat.check_volume(self)


if __name__ == "__main__":
    unittest.main()
