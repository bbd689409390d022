"""plvkey's keyboard pictures from the built binary: the text picture on a real
pseudo-terminal as a terminal emulator (python3-pyte) shows it, cell for cell and colour for
colour, and through a pipe; the SVG picture as a real SVG renderer (rsvg-convert, from
librsvg2-bin) draws it, read back pixel by pixel.
"""

import os
import shutil
import struct
import subprocess
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

from plvkey_rig import PlvkeyTestCase
from pty_rig import PtyRun

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "..", "golden", "plvkey")
SVG_NAMESPACE = "{http://www.w3.org/2000/svg}"

# The default layout's keys: 1P Q Z X S W D A C, 2P KP 0 KP 1 KP 2 ↓ ↑ → ← KP 3.
PLAYER1_KEYS = {0x10, 0x29, 0x2A, 0x1E, 0x11, 0x1F, 0x1D, 0x2B}
PLAYER2_KEYS = {0x4E, 0x4A, 0x4B, 0x3D, 0x3A, 0x3C, 0x3B, 0x4C}


def golden(name):
    with open(os.path.join(GOLDEN, name), encoding="utf-8") as f:
        return f.read()


def clean_environment(**extra):
    """The environment without what changes the picture; a variable given as None is left unset."""
    env = {k: v for k, v in os.environ.items() if k not in ("COLUMNS", "NO_COLOR", "LINES", "TERM")}
    env.update(LANG="C", LC_ALL="C", **extra)
    return {k: v for k, v in env.items() if v is not None}


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG without interlace."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, header = 8, b"", None
    while at < len(data):
        (length,), kind = struct.unpack(">I", data[at:at + 4]), data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    assert depth == 8 and colour_type in (2, 6) and interlace == 0, header
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else upper_left
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


class KeyboardTestCase(PlvkeyTestCase):
    def setUp(self):
        super().setUp()
        done = subprocess.run([self.binary, "init"], cwd=self.dir, capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)

    def on_terminal(self, columns, rows, **env):
        """On the pseudo-terminal, as an xterm unless `env` gives TERM."""
        env.setdefault("TERM", "xterm-256color")
        run = PtyRun([self.binary, "show", "--keyboard"], rows=rows, columns=columns, cwd=self.dir,
                     env=clean_environment(**env))
        self.addCleanup(run.close)
        self.assertEqual(run.wait_exit(), 0, run.describe())
        return run

    def piped(self, *args, **env):
        return subprocess.run([self.binary, *args], cwd=self.dir, env=clean_environment(**env),
                              capture_output=True, timeout=30, check=False)


class TextPictureTest(KeyboardTestCase):
    def assert_screen_shows(self, run, expected):
        shown = [line.rstrip() for line in run.screen.display]
        lines = expected.splitlines()
        self.assertEqual(shown[:len(lines)], lines, run.describe())
        self.assertEqual(set(shown[len(lines):]), {""}, "nothing after the picture")

    def mark_cells(self, run, mark):
        """The cells of every place the text `mark` shows on the screen."""
        found = []
        for y, line in enumerate(run.screen.display):
            at = line.find(mark)
            while at >= 0:
                found.append([run.screen.buffer[y][x] for x in range(at, at + len(mark))])
                at = line.find(mark, at + 1)
        return found

    def test_80_columns_draws_the_keypad_below_with_each_players_colour(self):
        run = self.on_terminal(80, 60)
        self.assert_screen_shows(run, golden("keyboard-default-80.txt"))
        cases = [("1T", "cyan", "black", "1P time on Q"), ("1R", "cyan", "black", "1P rotate on C"),
                 ("2L", "brown", "black", "2P laser on KP 1: yellow (pyte calls SGR 43 brown)"),
                 ("2v", "brown", "black", "2P down on ↓")]
        for mark, background, foreground, why in cases:
            with self.subTest(mark=mark, why=why):
                places = self.mark_cells(run, mark)
                self.assertEqual(len(places), 1, f"{mark} shows once")
                self.assertEqual({(c.bg, c.fg) for c in places[0]}, {(background, foreground)})
        (tab,) = self.mark_cells(run, "TAB")
        self.assertEqual({c.bg for c in tab}, {"default"}, "a legend stays plain")

    def test_a_wide_terminal_draws_the_keypad_beside(self):
        run = self.on_terminal(110, 34)
        self.assert_screen_shows(run, golden("keyboard-default-wide.txt"))

    def test_columns_overrides_the_terminals_width(self):
        run = self.on_terminal(110, 60, COLUMNS="80")
        self.assert_screen_shows(run, golden("keyboard-default-80.txt"))

    def test_a_conflict_shows_in_a_third_colour(self):
        done = self.piped("set", "2p", "time", "Q")
        self.assertEqual(done.returncode, 0, done.stderr)
        run = self.on_terminal(110, 40)
        on_key, in_legend = self.mark_cells(run, "!!")
        self.assertEqual({c.bg for c in on_key}, {"red"})
        self.assertEqual({c.bg for c in in_legend}, {"default"}, "the legend under the picture explains it")
        self.assertTrue(run.shows("  1P time and 2P time share the key Q between the two players"), run.describe())

    def test_no_color_on_a_terminal_and_pipes_get_plain_text(self):
        for env, why in (({"NO_COLOR": "1"}, "NO_COLOR"), ({"TERM": "dumb"}, "a dumb terminal"),
                         ({"TERM": ""}, "an empty TERM"), ({"TERM": None}, "no TERM")):
            with self.subTest(why=why):
                run = self.on_terminal(80, 60, **env)
                self.assertNotIn(b"\x1b[", run.output, f"{why}: no SGR")
                self.assert_screen_shows(run, golden("keyboard-default-80.txt"))
        cases = [({}, "keyboard-default-80.txt", "a pipe with no COLUMNS: 80 columns"),
                 ({"COLUMNS": "97"}, "keyboard-default-wide.txt", "COLUMNS gives the width")]
        for env, name, why in cases:
            with self.subTest(why=why):
                done = self.piped("show", "--keyboard", **env)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout.decode("utf-8"), golden(name), "plain text: no colours in a pipe")


class SvgPictureTest(KeyboardTestCase):
    def setUp(self):
        super().setUp()
        self.renderer = shutil.which("rsvg-convert")
        self.assertIsNotNone(self.renderer, "rsvg-convert is missing: scripts/install-deps installs librsvg2-bin")

    def render(self, key_file="plv_key.dat"):
        svg = os.path.join(self.dir, "keyboard.svg")
        done = self.piped("show", "--svg", svg, key_file)
        self.assertEqual(done.returncode, 0, done.stderr)
        root = ElementTree.parse(svg).getroot()  # well-formed XML, or this raises
        png = os.path.join(self.dir, "keyboard.png")
        done = subprocess.run([self.renderer, "--format=png", "-o", png, svg], capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        width, height, pixels = read_png(png)
        self.assertEqual((width, height), (int(root.get("width")), int(root.get("height"))))
        keys = []
        for rect in root.iter(SVG_NAMESPACE + "rect"):
            if rect.get("class") != "key":
                continue
            x, y, w, h = (int(rect.get(a)) for a in ("x", "y", "width", "height"))
            # Inside the cap, left of its centred text and clear of its border.
            keys.append((int(rect.get("data-code")), pixels[y + h // 2][x + 4]))
        return keys

    def test_bound_keys_are_coloured_and_free_keys_are_not(self):
        keys = self.render()
        self.assertEqual(len(keys), 104, "every cap but RETURN's joined outline is a rectangle")
        for code, (r, g, b) in keys:
            with self.subTest(code=hex(code)):
                if code in PLAYER1_KEYS:
                    self.assertGreater(b - r, 60, f"1P's keys are blue: {(r, g, b)}")
                elif code in PLAYER2_KEYS:
                    self.assertGreater(r - b, 60, f"2P's keys are orange: {(r, g, b)}")
                else:
                    self.assertTrue(min(r, g, b) > 240 and max(r, g, b) - min(r, g, b) < 8,
                                    f"a free key is white: {(r, g, b)}")

    def test_a_conflict_is_red_and_a_moved_binding_frees_its_key(self):
        for args in (("set", "2p", "time", "Q"), ("set", "2p", "bomb", "KP 0")):
            done = self.piped(*args)
            self.assertEqual(done.returncode, 0, done.stderr)
        colours = dict(self.render())
        r, g, b = colours[0x10]
        self.assertTrue(r > 200 and g < 130 and b < 130, f"Q, 1P's and 2P's time: red {(r, g, b)}")
        r, g, b = colours[0x4E]
        self.assertGreater(r - b, 60, "KP 0: 2P bomb alone now")
        r, g, b = colours[0x4B]
        self.assertTrue(min(r, g, b) > 240, "KP 2, 2P bomb's old key, is free")


if __name__ == "__main__":
    unittest.main()
