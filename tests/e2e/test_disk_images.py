"""The key file inside an emulator's disk image, end to end: tarv --image in a real
terminal and plvkey --image on images made by mkfs.fat and mcopy (a raw 2HD floppy, an HDI
hard disk with a partition of 1024-byte logical sectors, a D88 floppy). F1 writes the key
file back into the image, which mcopy, mdir and fsck.fat then read; the header stays byte
for byte. An image another process holds (an emulator, here a sleep with the image on a
descriptor) is refused at the load and again at the save, naming the process, and is left
as it was."""

import os
import pty
import struct
import subprocess
import termios
import time
import unittest

from disk_image_files import DiskImage, tools_missing
from fatal_report_rig import PROMPT, LimitedRun
from rig_common import DISTINCT_BINDINGS, build_directory, tarv_binary
from tarv_rig import TarvRig

# The spacer line holds two numbers; tarv writes the second back twice, so a save shows.
SOURCE = DISTINCT_BINDINGS.replace(b"\r\n5,5\r\n", b"\r\n1,5\r\n")
SAVED = DISTINCT_BINDINGS
LOAD_HELD = "ファイル･ディスクが書き込み禁止です(ERR=70)"


def today_in_mdir():
    """The dates mdir may show for a file written now (local time), either side of midnight."""
    return {time.strftime("%Y-%m-%d", time.localtime(time.time() + d)) for d in (-60, 0, 60)}


class Holder:
    """Another process with the image open, as an emulator with the disk in its drive."""

    def __init__(self, test, path):
        with open(path, "rb") as image:
            self.process = subprocess.Popen(["sleep", "600"], stdin=image)
        test.addCleanup(self.close)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    @property
    def said(self):
        return f"the image is open in another process, sleep (pid {self.process.pid}): close it, or eject the disk, first"


class ImageTest(unittest.TestCase):
    def setUp(self):
        reason = tools_missing()
        if reason:
            self.skipTest(reason)

    def rig(self):
        rig = TarvRig(key_file=None)
        self.addCleanup(rig.close)
        return rig

    def err(self, rig):
        with open(os.path.join(rig.directory, "err.txt"), "rb") as f:
            return f.read().decode()

    def on_screen(self, rig):
        rig.wait_for(rig.selection_screen_shown)
        rig.wait_for(lambda: rig.highlighted(1, 1), what="the first highlight")


class TarvOnImagesTest(ImageTest):
    def test_f1_writes_the_key_file_back_into_each_image(self):
        for make, path in ((DiskImage.floppy, None), (DiskImage.hard_disk, "game/plv_key.dat"), (DiskImage.d88, None)):
            with self.subTest(make.__name__):
                rig = self.rig()
                image = make(rig.directory, SOURCE, extra={"GAME/NOTES.TXT": b"notes\r\n"})
                before = image.read()
                options = f"--image {os.path.basename(image.path)}" + (f" --path {path}" if path else "")
                rig.start(after=options + " 2> err.txt")
                self.on_screen(rig)
                rig.send("F1")
                self.assertEqual(rig.wait_exit(), 0, "\n".join(rig.text_rows()))
                self.assertEqual(self.err(rig), "")
                self.assertEqual(image.key_file(), SAVED)
                self.assertEqual(image.key_file("GAME/NOTES.TXT"), b"notes\r\n", "the other files are as they were")
                self.assertEqual(image.fsck_faults(), [])
                listing = image.listing()
                self.assertRegex(listing, rf"PLV_KEY  DAT +{len(SAVED)} ({'|'.join(today_in_mdir())})", listing)
                after = image.read()
                self.assertEqual(len(after), len(before), "an image never grows")
                self.assertEqual(after[:len(image.header)], image.header, "the header is byte for byte")
                self.assertFalse(os.path.exists(os.path.join(rig.directory, "plv_key.dat")),
                                 "nothing is written beside the image")

    def test_without_a_key_file_where_it_was_looked_for_the_report_asks_for_one(self):
        # No PLV_KEY.DAT, or several, and no --path; or nothing at the --path given: the
        # same exit status whether or not --path named one, plvkey's for a key file it
        # cannot read.
        cases = [
            (None, {}, "", "ファイルが見つかりません(ERR=53)",
             "tarv: disk.hdm: the image holds no file named PLV_KEY.DAT in any directory: name the key file with "
             "--path (error 53); 'plvkey init --image IMAGE --path PATH' writes the default layout\n"),
            (SOURCE, {"OLD/PLV_KEY.DAT": SOURCE}, "", "パス名が不適切です(ERR=75)",
             "tarv: disk.hdm: the image holds several files named PLV_KEY.DAT (GAME\\PLV_KEY.DAT, OLD\\PLV_KEY.DAT): "
             "name the key file with --path (error 75)\n"),
            (SOURCE, {}, " --path GAME/NONE.DAT", "ファイルが見つかりません(ERR=53)",
             "tarv: disk.hdm: GAME/NONE.DAT: no file \"NONE.DAT\" in directory \"GAME\" (error 53); "
             "'plvkey init --image IMAGE --path PATH' writes the default layout\n"),
            (SOURCE, {}, " --path NONE/PLV_KEY.DAT", "パス名が見つかりません(ERR=76)",
             "tarv: disk.hdm: NONE/PLV_KEY.DAT: no directory \"NONE\" in the root directory (error 76)\n"),
        ]
        for key_file, extra, path, report, line in cases:
            with self.subTest(report, path=path):
                rig = self.rig()
                image = DiskImage.floppy(rig.directory, key_file, extra=extra)
                before = image.read()
                rig.start(after=f"--image disk.hdm{path} 2> err.txt")
                rig.wait_for(lambda: report in rig.text_rows(), what="the report")
                self.assertNotIn("１Ｐ", "\n".join(rig.text_rows()), "no selection screen")
                rig.answer_key_wait()
                self.assertEqual(rig.wait_exit(), 3, "the status plvkey gives too: name the key file")
                self.assertEqual(self.err(rig), line)
                self.assertEqual(image.read(), before)

    def test_an_archive_is_no_image(self):
        rig = self.rig()
        archive = os.path.join(rig.directory, "game.zip")
        with open(archive, "wb") as f:
            f.write(b"PK\x03\x04" + bytes(4000))
        rig.start(after="--image game.zip 2> err.txt")
        rig.wait_for(lambda: "ディスクが異常です(ERR=72)" in rig.text_rows(), what="the report")
        rig.answer_key_wait()
        self.assertEqual(rig.wait_exit(), 1)
        self.assertRegex(self.err(rig), r"^tarv: game\.zip: .*a zip archive.* \(error 72\)\n$")

    def test_an_image_another_process_holds_is_refused_at_the_load_and_at_the_save(self):
        rig = self.rig()
        image = DiskImage.floppy(rig.directory, SOURCE)
        before = image.read()
        holder = Holder(self, image.path)
        rig.start(after="--image disk.hdm 2> err.txt")
        rig.wait_for(lambda: LOAD_HELD in rig.text_rows(), what="the report at the load")
        rig.answer_key_wait()
        self.assertEqual(rig.wait_exit(), 1)
        self.assertEqual(self.err(rig), f"tarv: disk.hdm: {holder.said} (error 70)\n")
        self.assertEqual(image.read(), before)
        holder.close()

        # Taken by the emulator while tarv runs: the save is refused, the image untouched.
        rig = self.rig()
        image = DiskImage.floppy(rig.directory, SOURCE)
        before = image.read()
        rig.start(after="--image disk.hdm 2> err.txt")
        self.on_screen(rig)
        holder = Holder(self, image.path)
        rig.send("F1")
        rig.wait_for(lambda: LOAD_HELD in rig.text_rows(), what="the report at the save")
        rig.answer_key_wait()
        self.assertEqual(rig.wait_exit(), 1)
        self.assertEqual(self.err(rig), f"tarv: disk.hdm: GAME\\PLV_KEY.DAT: {holder.said} (error 70); "
                                        "not saved: the file holds what it held before\n")
        self.assertEqual(image.read(), before)

    def test_a_held_image_is_refused_whatever_the_limit_on_open_files(self):
        # A look for the image's holders that a low limit cuts short is no proof that
        # nobody holds it: at every limit the load ends with a report, never a screen.
        too_many = "ファイルが多すぎます(ERR=67)"
        for limit in range(4, 14):
            with self.subTest(limit=limit):
                made = {}

                def prepare(directory):
                    made["image"] = DiskImage.floppy(directory, SOURCE)
                    made["holder"] = Holder(self, made["image"].path)

                run = LimitedRun(self, limit, None, args=("--image", "disk.hdm"), prepare=prepare)
                run.wait_for(lambda: run.shows(PROMPT), "the report's prompt")
                self.assertTrue(run.shows(LOAD_HELD) or run.shows(too_many), run.describe())
                self.assertFalse(run.shows("1.save"), "no selection screen")
                run.wait_for_key_wait()
                run.type(b"x")
                self.assertEqual(run.wait_exit(), 1)
                with open(os.path.join(run.directory, "err.txt")) as f:
                    line = f.read()
                self.assertIn(line, (f"tarv: disk.hdm: {made['holder'].said} (error 70)\n",
                                     "tarv: disk.hdm: the image file could not be opened: Too many open files "
                                     "(error 67)\n",
                                     "tarv: disk.hdm: the processes that have the image open could not be looked "
                                     "for: Too many open files (error 67)\n"))
                made["holder"].close()

    def test_an_image_that_may_not_be_written_is_read_and_the_save_refused(self):
        rig = self.rig()
        image = DiskImage.floppy(rig.directory, SOURCE)
        os.chmod(image.path, 0o444)
        before = image.read()
        rig.start(after="--image disk.hdm 2> err.txt")
        self.on_screen(rig)
        rig.send("F1")
        rig.wait_for(lambda: "パス名が不適切です(ERR=75)" in rig.text_rows(), what="the report")
        rig.answer_key_wait()
        self.assertEqual(rig.wait_exit(), 1)
        self.assertEqual(self.err(rig), "tarv: disk.hdm: GAME\\PLV_KEY.DAT: the image file could not be opened: "
                                        "Permission denied (error 75); not saved: the file holds what it held before\n")
        self.assertEqual(image.read(), before)


class CommandLineTest(unittest.TestCase):
    def run_on_a_terminal(self, *args):
        """tarv with its standard streams on a pseudo-terminal: its exit status, what it
        wrote there, and whether the terminal's modes are as they were."""
        leader, follower = pty.openpty()
        try:
            modes = termios.tcgetattr(follower)
            done = subprocess.run([tarv_binary(), *args], stdin=follower, stdout=follower, stderr=follower,
                                  timeout=30)
            after = termios.tcgetattr(follower)
            os.set_blocking(leader, False)
            output = b""
            try:
                while chunk := os.read(leader, 65536):
                    output += chunk
            except BlockingIOError:
                pass
            return done.returncode, output.decode(), after == modes
        finally:
            os.close(leader)
            os.close(follower)

    def test_help_version_and_usage_errors_touch_no_terminal(self):
        code, output, same = self.run_on_a_terminal("--help")
        self.assertEqual(code, 0)
        self.assertTrue(output.startswith("Usage: tarv [--image IMAGE [--path PATH]] [--emulator NAME]\r\n"), output)
        self.assertTrue(same, "the terminal's modes")
        self.assertNotIn("\x1b", output, "no control sequence")
        code, output, same = self.run_on_a_terminal("--version")
        self.assertEqual((code, output, same), (0, "tarv 1.0.0\r\n", True))
        code, output, same = self.run_on_a_terminal("--image", "disk.hdm", "extra\x1b[2J")
        self.assertEqual(code, 2)
        self.assertEqual(output, "tarv: unexpected argument 'extra\\x1B[2J': the key file is plv_key.dat of the "
                                 "current directory, or the one inside --image IMAGE\r\nTry 'tarv --help'.\r\n")
        self.assertTrue(same)


class PlvkeyOnImagesTest(ImageTest):
    def plvkey(self, directory, *args):
        return subprocess.run([os.path.join(build_directory(), "plvkey"), *args], cwd=directory, capture_output=True,
                              timeout=30, env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"))

    def test_set_init_and_show_on_images(self):
        rig = self.rig()
        disk = DiskImage.hard_disk(rig.directory, SOURCE)
        done = self.plvkey(rig.directory, "set", "2p", "bomb", "Z", "--image", "disk.hdi")
        self.assertEqual((done.returncode, done.stdout), (0, b"2P bomb: Z (5,2)\n"), done.stderr)
        self.assertEqual(disk.key_file(), SAVED.replace(b"\r\n23,103\r\n", b"\r\n5,2\r\n"))
        self.assertEqual(disk.fsck_faults(), [])

        floppy = DiskImage.d88(rig.directory, None)
        before = floppy.read()
        done = self.plvkey(rig.directory, "init", "--image", "disk.d88", "--path", "game/plv_key.dat")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(floppy.key_file()[:5], b"2,1\r\n", "the default layout: 1P time on Q")
        self.assertIn("PLV_KEY  DAT", floppy.listing(), "a new file's name in upper case")
        self.assertEqual(floppy.fsck_faults(), [])
        self.assertEqual(floppy.read()[:len(floppy.header)], before[:len(floppy.header)])
        done = self.plvkey(rig.directory, "init", "--image", "disk.d88", "--path", "NONE/PLV_KEY.DAT")
        self.assertEqual(done.returncode, 3)
        self.assertIn("パス名が見つかりません(ERR=76)", done.stderr.decode(), "no directory is made")

        holder = Holder(self, disk.path)
        held = disk.read()
        done = self.plvkey(rig.directory, "show", "--image", "disk.hdi")
        self.assertEqual(done.returncode, 0, "a held image is read")
        self.assertIn(b"Key file: disk.hdi: GAME\\PLV_KEY.DAT", done.stdout)
        done = self.plvkey(rig.directory, "set", "2p", "bomb", "X", "--image", "disk.hdi")
        self.assertEqual(done.returncode, 3)
        self.assertEqual(done.stderr.decode(), f"plvkey: disk.hdi: {LOAD_HELD}: {holder.said}\n")
        self.assertEqual(disk.read(), held)

    def test_a_cross_linked_disk_is_read_but_never_written(self):
        """Another file whose first cluster is the key file's: a save would free that
        cluster and the next one write over the other file; both are refused with 72."""
        rig = self.rig()
        path = os.path.join(rig.directory, "d.img")
        subprocess.run(["mkfs.fat", "-C", path, "1440"], check=True, capture_output=True)
        for dos_path, content in (("OTHER.TXT", b"other file\r\n" * 100), ("PLV_KEY.DAT", SOURCE)):
            source = os.path.join(rig.directory, "content.in")
            with open(source, "wb") as f:
                f.write(content)
            subprocess.run(["mcopy", "-i", path, source, "::" + dos_path], check=True, capture_output=True)
        with open(path, "r+b") as f:
            image = bytearray(f.read())
            sector, reserved, fats, = struct.unpack_from("<HxHB", image, 0x0B)
            fat_sectors, = struct.unpack_from("<H", image, 0x16)
            root = (reserved + fats * fat_sectors) * sector
            entries = {bytes(image[at:at + 11]): at for at in range(root, root + 32 * 16, 32)}
            key_cluster = image[entries[b"PLV_KEY DAT"] + 26:entries[b"PLV_KEY DAT"] + 28]
            image[entries[b"OTHER   TXT"] + 26:entries[b"OTHER   TXT"] + 28] = key_cluster
            f.seek(0)
            f.write(image)
        before = bytes(image)
        for _ in range(2):
            done = self.plvkey(rig.directory, "set", "1", "up", "8", "--image", "d.img")
            self.assertEqual(done.returncode, 3, done.stderr)
            self.assertIn("\"OTHER.TXT\" and \"PLV_KEY.DAT\" share cluster", done.stderr.decode())
            self.assertIn("(ERR=72)", done.stderr.decode())
        with open(path, "rb") as f:
            self.assertEqual(f.read(), before, "nothing is written")
        done = self.plvkey(rig.directory, "show", "--image", "d.img")
        self.assertEqual(done.returncode, 0, "reading still works")


if __name__ == "__main__":
    unittest.main()
