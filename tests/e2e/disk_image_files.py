"""Real disk image files for the end-to-end tests, as an emulator user has them: a FAT
volume made by mkfs.fat with the key file copied in by mcopy, as a raw 2HD floppy, inside
an HDI hard disk (a PC-98 partition table and a partition of 1024-byte logical sectors) or
as a D88 floppy; and the independent word on them afterwards: mcopy, mdir and fsck.fat on
the volume taken back out.

    image = DiskImage.floppy(directory, key_file=b"...")   # or .hard_disk(), .d88()
    image.key_file()          # GAME/PLV_KEY.DAT as mcopy reads it
    image.fsck_faults()       # what fsck.fat -n finds beyond lost clusters
"""

import os
import re
import shutil
import struct
import subprocess
import tempfile

TOOLS = ("mkfs.fat", "fsck.fat", "mcopy", "mdir", "mmd")
KEY_PATH = "GAME/PLV_KEY.DAT"

# The 2HD floppy: 77 cylinders, 2 heads, 8 sectors of 1024 bytes.
FLOPPY_2HD = ("-F", "12", "-S", "1024", "-s", "1", "-f", "2", "-R", "1", "-r", "192", "-M", "0xFE", "-g", "2/8")
FLOPPY_2HD_KB = 1232
# A hard disk of 8 heads and 17 sectors of 512 bytes a track: 69632 bytes a cylinder; its
# partition from cylinder 1, FAT16 on 1024-byte logical sectors as PC-98 MS-DOS formats it.
DISK_HEADS, DISK_SECTORS, DISK_SECTOR_SIZE = 8, 17, 512
CYLINDER = DISK_HEADS * DISK_SECTORS * DISK_SECTOR_SIZE
PARTITION_CYLINDERS = 80
PARTITION = ("-F", "16", "-S", "1024", "-s", "1", "-h", "68", "-g", "8/17")
HDI_HEADER = 4096
FAT32 = ("-F", "32", "-s", "1", "-h", "0")
FAT32_KB = 33 * 1024
D88_HEADER = 0x2B0

# What fsck.fat -n prints for a sound volume and for lost clusters, which a stopped
# copy-on-write leaves.
_FSCK_FINE = re.compile(r"fsck\.fat .*|Reclaimed \d+ unused clusters? \(\d+ bytes\)\.|Leaving filesystem unchanged\.|"
                        r".*: \d+ files, \d+/\d+ clusters|"
                        r"")
_LOST = re.compile(r"Reclaimed \d+ unused clusters?")
# What a FAT32 write stopped before its end leaves: FSInfo's count marked unknown.
_FSCK_STOPPED = re.compile(r"Free cluster summary uninitialized \(should be \d+\)")


def tools_missing():
    """Why no image can be made here, or None."""
    missing = [tool for tool in TOOLS if shutil.which(tool) is None and not os.path.exists("/usr/sbin/" + tool)]
    return "not installed: " + ", ".join(missing) + " (Debian's dosfstools and mtools)" if missing else None


def _run(*argv, **kwargs):
    env = dict(os.environ, MTOOLS_SKIP_CHECK="1", PATH=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")
    return subprocess.run(argv, env=env, capture_output=True, **kwargs)


def _checked(*argv):
    done = _run(*argv)
    if done.returncode != 0:
        raise AssertionError(f"{argv[0]}: {done.stdout.decode()}{done.stderr.decode()}")
    return done.stdout


class DiskImage:
    """An image file and where its volume lies in it."""

    def __init__(self, path, header, volume_offset, volume_size, kind):
        self.path = path
        self.header = header  # the bytes at its start that stay byte for byte
        self.volume_offset = volume_offset
        self.volume_size = volume_size
        self.kind = kind  # "raw", "hdi" or "d88"

    # --- making ----------------------------------------------------------------------
    @staticmethod
    def _volume(path, options, kilobytes, files):
        _checked("mkfs.fat", "-C", *options, path, str(kilobytes))
        made = set()
        for dos_path, content in files.items():
            for folder in _folders(dos_path):
                if folder not in made:
                    _checked("mmd", "-i", path, "::" + folder)
                    made.add(folder)
            if content is None:
                continue
            source = path + ".in"
            with open(source, "wb") as f:
                f.write(content)
            _checked("mcopy", "-o", "-i", path, source, "::" + dos_path)
            os.unlink(source)

    @classmethod
    def floppy(cls, directory, key_file, name="disk.hdm", extra=None):
        """A raw 2HD floppy with GAME/PLV_KEY.DAT (None: the GAME folder only) and README.TXT."""
        path = os.path.join(directory, name)
        cls._volume(path, FLOPPY_2HD, FLOPPY_2HD_KB, _files(key_file, extra))
        return cls(path, b"", 0, os.path.getsize(path), "raw")

    @classmethod
    def hard_disk(cls, directory, key_file, name="disk.hdi", extra=None):
        """An HDI hard disk: its IPL, a partition table of one FAT16 partition of 1024-byte
        logical sectors, from cylinder 1, named "MS-DOS 6.20"."""
        volume = os.path.join(directory, name + ".volume")
        cls._volume(volume, PARTITION, PARTITION_CYLINDERS * CYLINDER // 1024, _files(key_file, extra))
        with open(volume, "rb") as f:
            partition = f.read()
        os.unlink(volume)
        cylinders = PARTITION_CYLINDERS + 1
        disk = bytearray(cylinders * CYLINDER)
        disk[0:8] = b"\xEB\x0A\x90\x90IPL1"
        disk[0x1FE:0x200] = b"\x55\xAA"
        entry = DISK_SECTOR_SIZE
        disk[entry] = 0xA0  # bootable, MS-DOS
        disk[entry + 1] = 0xA1
        struct.pack_into("<H", disk, entry + 6, 1)  # the IPL's start: cylinder 1
        struct.pack_into("<H", disk, entry + 10, 1)  # the partition's start: sector 0, head 0, cylinder 1
        struct.pack_into("<H", disk, entry + 14, PARTITION_CYLINDERS)  # its last cylinder
        disk[entry + 16:entry + 32] = b"MS-DOS 6.20".ljust(16)
        disk[CYLINDER:CYLINDER + len(partition)] = partition
        header = bytearray(HDI_HEADER)
        struct.pack_into("<8I", header, 0, 0, 0, HDI_HEADER, len(disk), DISK_SECTOR_SIZE, DISK_SECTORS, DISK_HEADS,
                         cylinders)
        path = os.path.join(directory, name)
        with open(path, "wb") as f:
            f.write(bytes(header) + bytes(disk))
        return cls(path, bytes(header) + bytes(disk[:CYLINDER]), HDI_HEADER + CYLINDER, len(partition), "hdi")

    @classmethod
    def fat32(cls, directory, key_file, name="fat32.hdi", extra=None):
        """An HDI hard disk formatted without partitions, FAT32 by mkfs.fat -F 32 as Windows
        95 OSR2 and 98 format one, of 512-byte clusters: 33 MB, the fewest clusters FAT32 has
        (mtools read a FAT32 volume of fewer as FAT16)."""
        volume = os.path.join(directory, name + ".volume")
        cls._volume(volume, FAT32, FAT32_KB, _files(key_file, extra))
        with open(volume, "rb") as f:
            data = f.read()
        os.unlink(volume)
        header = bytearray(HDI_HEADER)
        struct.pack_into("<8I", header, 0, 0, 0, HDI_HEADER, len(data), 512, 16, 8, len(data) // (512 * 16 * 8))
        path = os.path.join(directory, name)
        with open(path, "wb") as f:
            f.write(bytes(header) + data)
        return cls(path, bytes(header), HDI_HEADER, len(data), "hdi")

    @classmethod
    def d88(cls, directory, key_file, name="disk.d88", extra=None):
        """A D88 2HD floppy, the sectors of each track in a shuffled order, as some emulators
        write them."""
        raw = cls.floppy(directory, key_file, name + ".raw", extra)
        with open(raw.path, "rb") as f:
            flat = f.read()
        os.unlink(raw.path)
        image = bytearray(D88_HEADER)
        image[0:9] = b"TARV TEST"
        image[0x1B] = 0x20  # 2HD
        for track in range(77 * 2):
            struct.pack_into("<I", image, 0x20 + 4 * track, len(image))
            for sector in (3, 0, 6, 1, 4, 7, 2, 5):
                index = track * 8 + sector
                # C, H, R, N; sectors in the track; density, deleted mark, status; 5 spare; size
                image += struct.pack("<4BH3B5xH", track // 2, track % 2, sector + 1, 3, 8, 0, 0, 0, 1024)
                image += flat[index * 1024:(index + 1) * 1024]
        struct.pack_into("<I", image, 0x1C, len(image))
        path = os.path.join(directory, name)
        with open(path, "wb") as f:
            f.write(image)
        return cls(path, bytes(image[:D88_HEADER]), 0, len(flat), "d88")

    # --- looking ---------------------------------------------------------------------
    def read(self):
        with open(self.path, "rb") as f:
            return f.read()

    def volume(self):
        """The volume's bytes, taken out of the container."""
        image = self.read()
        if self.kind != "d88":
            return image[self.volume_offset:self.volume_offset + self.volume_size]
        flat = bytearray()
        for track in range(77 * 2):
            at = struct.unpack_from("<I", image, 0x20 + 4 * track)[0]
            sectors = {}
            for _ in range(8):
                number = image[at + 2]
                sectors[number] = image[at + 16:at + 16 + 1024]
                at += 16 + 1024
            for number in range(1, 9):
                flat += sectors[number]
        return bytes(flat)

    def _volume_file(self):
        path = self.path + ".volume"
        with open(path, "wb") as f:
            f.write(self.volume())
        return path

    def key_file(self, dos_path=KEY_PATH):
        """The file as mcopy reads it; None when mcopy finds none."""
        volume = self._volume_file()
        try:
            done = _run("mcopy", "-n", "-i", volume, "::" + dos_path, "-")
            return done.stdout if done.returncode == 0 else None
        finally:
            os.unlink(volume)

    def listing(self, folder="GAME"):
        volume = self._volume_file()
        try:
            return _checked("mdir", "-i", volume, "::" + folder).decode()
        finally:
            os.unlink(volume)

    def reclaim_lost_clusters(self):
        """Whether fsck.fat finds lost clusters; if so, they are given back, as chkdsk /f would."""
        volume = self._volume_file()
        try:
            found = any(_LOST.search(line) for line in _run("fsck.fat", "-n", volume).stdout.decode().splitlines())
            if found and self.kind != "d88":
                _run("fsck.fat", "-a", volume)
                with open(volume, "rb") as f, open(self.path, "r+b") as image:
                    image.seek(self.volume_offset)
                    image.write(f.read())
            return found
        finally:
            os.unlink(volume)

    def fsck_faults(self, stopped=False):
        """What fsck.fat -n finds wrong with the volume beyond lost clusters, one a line;
        `stopped`: after a write that was stopped, whose FAT32 count of free clusters may be
        left unknown.

        FAT copies that differ are no fault when each copy, taken alone, leaves nothing but
        lost clusters: a write stopped between the copies of one FAT sector leaves them so,
        as it would under DOS, and a checker that trusts either finds the files whole."""
        volume = self.volume()
        faults = _fsck_faults(volume, stopped)
        if faults == _FATS_DIFFER:
            faults = [f"with the second FAT copy: {line}"
                      for line in _fsck_faults(_with_second_fat_first(volume), stopped)]
        return faults


_FATS_DIFFER = ["FATs differ but appear to be intact.", "  Using first FAT."]


def _fsck_faults(volume, stopped):
    """fsck.fat -n's lines of faults, without what a stopped write may leave where `stopped`
    (left out before the copies are compared, so that a FAT32 volume whose count is unknown
    and whose copies differ gets its second copy checked too)."""
    with tempfile.NamedTemporaryFile(suffix=".volume") as f:
        f.write(volume)
        f.flush()
        done = _run("fsck.fat", "-n", f.name)
    faults = [line for line in done.stdout.decode().splitlines()
              if not _FSCK_FINE.fullmatch(line) and not (stopped and _FSCK_STOPPED.fullmatch(line))]
    if done.returncode not in (0, 1):
        faults.append(f"fsck.fat ended with {done.returncode}: {done.stderr.decode()}")
    return faults


def _with_second_fat_first(volume):
    """The volume with its second FAT copy in the first one's place, as its boot sector lays
    them out."""
    sector, = struct.unpack_from("<H", volume, 0x0B)
    reserved, = struct.unpack_from("<H", volume, 0x0E)
    fat_sectors, = struct.unpack_from("<H", volume, 0x16)
    if fat_sectors == 0:  # FAT32's own field
        fat_sectors, = struct.unpack_from("<I", volume, 0x24)
    first, size = reserved * sector, fat_sectors * sector
    return volume[:first] + volume[first + size:first + 2 * size] + volume[first + size:]


def _folders(dos_path):
    parts = dos_path.split("/")[:-1]
    return ["/".join(parts[:i + 1]) for i in range(len(parts))]


def _files(key_file, extra):
    files = {"README.TXT": b"read me\r\n"}
    files[KEY_PATH] = key_file
    if key_file is None:
        files["GAME/"] = None
        del files[KEY_PATH]
    files.update(extra or {})
    return files
