#!/usr/bin/python3
"""plvkey set --image against mtools' mcopy -o on the same disk image, and plvkey show against
mtype: a 500 MB HDI hard disk with one FAT16 partition of 1024-byte logical sectors and 8 KB
clusters, as PC-98 MS-DOS formats one, the key file in GAME. mtools reach the partition
behind the header and the IPL with @@offset.

    bench/image_set.py [runs] [build directory]

runs defaults to 40, the build directory to build/ of this tree. In turns, run after run,
with the image in the page cache:

- the time from exec to exit (median) of `plvkey set 1p up KEY` (KEY changing, so that
  every run writes) and of `mcopy -o`; of `plvkey show` and of `mtype`;
- the same with 2,000 more processes on the machine (sleeps, started before and ended after
  by the benchmark itself), where looking for an emulator that holds the image costs most;
- for one run of each, the bytes read from the image and the system calls made, counted by
  strace;
- with the 2,000 processes, plvkey set on an image another process holds: the one case in
  which every process is looked at, to name the one that holds it.

Prints each median, plvkey's ratio to mtools', and the goals: set within 2x mcopy -o, and
within 3x with the 2,000 processes; the bytes read within 1.5x mtools'. Needs mtools,
dosfstools and strace (scripts/install-deps).
"""

import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

HEADS, SECTORS, SECTOR_SIZE = 8, 17, 512
CYLINDER = HEADS * SECTORS * SECTOR_SIZE
HDI_HEADER = 4096
PARTITION_CYLINDERS = 7500  # 522 MB
EXTRA_PROCESSES = 2000
KEYS = "1,1\r\n" * 17


def run(*argv, **kwargs):
    return subprocess.run(argv, check=True, capture_output=True, env=dict(os.environ, MTOOLS_SKIP_CHECK="1"), **kwargs)


def make_image(directory):
    """The HDI file and the byte where its partition starts."""
    volume = os.path.join(directory, "volume")
    kilobytes = PARTITION_CYLINDERS * CYLINDER // 1024
    run("mkfs.fat", "-C", "-F", "16", "-S", "1024", "-s", "8", "-h", str(HEADS * SECTORS), "-g", f"{HEADS}/{SECTORS}",
        volume, str(kilobytes))
    key = os.path.join(directory, "plv_key.dat")
    with open(key, "w", newline="") as f:
        f.write(KEYS)
    run("mmd", "-i", volume, "::GAME")
    run("mcopy", "-i", volume, key, "::GAME/PLV_KEY.DAT")
    run("mcopy", "-i", volume, key, "::README.TXT")
    cylinders = PARTITION_CYLINDERS + 1
    first = bytearray(CYLINDER)
    first[0:8] = b"\xEB\x0A\x90\x90IPL1"
    first[0x1FE:0x200] = b"\x55\xAA"
    entry = SECTOR_SIZE
    first[entry], first[entry + 1] = 0xA0, 0xA1
    struct.pack_into("<H", first, entry + 10, 1)
    struct.pack_into("<H", first, entry + 14, PARTITION_CYLINDERS)
    first[entry + 16:entry + 32] = b"MS-DOS 6.20".ljust(16)
    header = bytearray(HDI_HEADER)
    struct.pack_into("<8I", header, 0, 0, 0, HDI_HEADER, cylinders * CYLINDER, SECTOR_SIZE, SECTORS, HEADS, cylinders)
    image = os.path.join(directory, "disk.hdi")
    with open(image, "wb") as out, open(volume, "rb") as source:
        out.write(header + first)
        shutil.copyfileobj(source, out, 1 << 20)
    os.unlink(volume)
    return image, key, HDI_HEADER + CYLINDER


def timed(argv, cwd, check=True):
    started = time.perf_counter()
    subprocess.run(argv, cwd=cwd, check=check, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, MTOOLS_SKIP_CHECK="1"))
    return (time.perf_counter() - started) * 1000


def refused_set(runs, cwd, plvkey, image):
    """plvkey set while another process holds the image: every process is looked at, to name
    the holder, and the set refused (median ms, system calls)."""
    with open(image, "rb") as held:
        holder = subprocess.Popen(["sleep", "3600"], stdin=held)
    try:
        argv = [plvkey, "set", "1p", "up", "8", "--image", image]
        ms = statistics.median(timed(argv, cwd, check=False) for _ in range(runs))
        return ms, traced(argv, cwd, image, check=False)[1]
    finally:
        holder.kill()
        holder.wait()


def commands(plvkey, image, key, offset):
    at = f"{image}@@{offset}"
    counter = {"n": 0}

    def plvkey_set():
        counter["n"] += 1
        return [plvkey, "set", "1p", "up", "8" if counter["n"] % 2 else "9", "--image", image]

    return {
        "plvkey set": plvkey_set,
        "mcopy -o": lambda: ["mcopy", "-o", "-i", at, key, "::GAME/PLV_KEY.DAT"],
        "plvkey show": lambda: [plvkey, "show", "--image", image],
        "mtype": lambda: ["mtype", "-i", at, "::GAME/PLV_KEY.DAT"],
    }


def medians(runs, cwd, table):
    times = {name: [] for name in table}
    for _ in range(runs):
        for name, argv in table.items():
            times[name].append(timed(argv(), cwd))
    return {name: statistics.median(t) for name, t in times.items()}


def traced(argv, cwd, image, check=True):
    """Bytes read from the image, and system calls made, in one run under strace."""
    with tempfile.NamedTemporaryFile(mode="r", suffix=".strace") as log:
        subprocess.run(["strace", "-f", "-qq", "-o", log.name, *argv], cwd=cwd, check=check, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=dict(os.environ, MTOOLS_SKIP_CHECK="1"))
        lines = log.read().splitlines()
    name = os.path.basename(image)
    image_fds, read_bytes, calls = set(), 0, 0
    for line in lines:
        call = re.match(r"\d+\s+(\w+)\((\d+)?.*= (-?\d+)", line)
        if not call:
            continue
        calls += 1
        function, fd, result = call.group(1), call.group(2), int(call.group(3))
        if function in ("open", "openat") and name in line and result >= 0:
            image_fds.add(str(result))
        elif function == "close" and fd in image_fds:
            image_fds.discard(fd)
        elif function in ("read", "pread64", "readv", "preadv") and fd in image_fds and result > 0:
            read_bytes += result
    return read_bytes, calls


def start_processes(count):
    return [subprocess.Popen(["sleep", "3600"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL) for _ in range(count)]


def end_processes(processes):
    for p in processes:
        p.kill()
    for p in processes:
        p.wait()


def report(title, times, traces):
    print(f"\n{title}")
    for name, ms in times.items():
        read_bytes, calls = traces[name]
        print(f"  {name:12} {ms:7.2f} ms   {read_bytes / 1024:7.1f} KB read from the image   {calls:6d} system calls")
    set_ratio = times["plvkey set"] / times["mcopy -o"]
    show_ratio = times["plvkey show"] / times["mtype"]
    read_ratio = traces["plvkey set"][0] / traces["mcopy -o"][0]
    print(f"  plvkey set / mcopy -o: {set_ratio:.2f}x time, {read_ratio:.2f}x bytes read;"
          f" plvkey show / mtype: {show_ratio:.2f}x time, {traces['plvkey show'][0] / traces['mtype'][0]:.2f}x bytes read")
    return set_ratio


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 40
    build = sys.argv[2] if len(sys.argv) > 2 else os.path.join(TOP, "build")
    plvkey = os.path.join(build, "plvkey")
    for tool in ("mkfs.fat", "mcopy", "mtype", "mmd", "strace"):
        if shutil.which(tool) is None and not os.path.exists(f"/usr/sbin/{tool}"):
            sys.exit(f"{tool} not found: scripts/install-deps installs mtools, dosfstools and strace")
    os.environ["PATH"] += ":/usr/sbin:/sbin"
    directory = tempfile.mkdtemp(prefix="tarv-image-bench-")
    try:
        image, key, offset = make_image(directory)
        table = commands(plvkey, image, key, offset)
        medians(3, directory, table)  # the image and the programs into the page cache
        ordinary = medians(runs, directory, table)
        traces = {name: traced(argv(), directory, image) for name, argv in table.items()}
        print(f"{len(os.listdir('/proc'))} entries in /proc; {runs} runs each; the image {os.path.getsize(image) >> 20} MB")
        plain = report("An ordinary machine:", ordinary, traces)
        processes = start_processes(EXTRA_PROCESSES)
        try:
            busy = medians(runs, directory, table)
            busy_traces = {name: traced(argv(), directory, image) for name, argv in table.items()}
            refused_ms, refused_calls = refused_set(runs, directory, plvkey, image)
        finally:
            end_processes(processes)
        loaded = report(f"With {EXTRA_PROCESSES} more processes:", busy, busy_traces)
        print(f"  plvkey set refused, the image held by another process: {refused_ms:.2f} ms, {refused_calls} system "
              f"calls (every process looked at, to name the holder)")
        print(f"\ngoals: set within 2x mcopy -o: {'met' if plain <= 2 else 'NOT met'}; within 3x with "
              f"{EXTRA_PROCESSES} more processes: {'met' if loaded <= 3 else 'NOT met'}")
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()
