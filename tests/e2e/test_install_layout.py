"""cmake --install and the Debian package, from the build tree CTest names (TARV_BUILD_DIR).

The install goes to a temporary prefix; the manual pages are rendered there as man renders
them for a reader, with every groff warning on, so a broken macro or a line groff cannot
set shows up as a failure.
"""

import glob
import json
import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PAGES = ("tarv", "plvkey")


def build_dir():
    build = os.environ.get("TARV_BUILD_DIR")
    if not build:
        raise unittest.SkipTest("TARV_BUILD_DIR is not set (CTest sets it)")
    return build


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=300, check=False, **kwargs)


def render_man(page_path):
    env = dict(os.environ, MANWIDTH="80", LANG="C.UTF-8", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    return run(["man", "--warnings=w", "-l", page_path], env=env)


def documented_layout(text):
    """The rows "action 1P 2P" of a DEFAULT LAYOUT table, as (action, 1P legend, 2P legend)."""
    rows = []
    for line in text.splitlines():
        words = line.split()
        if words and words[0] in ("time", "laser", "bomb", "down", "up", "right", "left", "rotate") \
                and len(words) in (3, 4, 5):
            # Legends may hold a blank ("KP 0"): 1P's is one word in this layout.
            rows.append((words[0], words[1], " ".join(words[2:])))
    return rows


def written_layout():
    """What plvkey init writes, read back by plvkey show --json."""
    plvkey = os.path.join(build_dir(), "plvkey")
    with tempfile.TemporaryDirectory(prefix="tarv-layout-") as d:
        path = os.path.join(d, "plv_key.dat")
        assert run([plvkey, "init", path]).returncode == 0
        data = json.loads(run([plvkey, "show", "--json", path]).stdout)
    legends = {(b["player"], b["action"]): " + ".join(k["legend"] for k in b["keys"]) for b in data["bindings"]}
    actions = [b["action"] for b in data["bindings"] if b["player"] == 1]
    return [(a, legends[(1, a)], legends[(2, a)]) for a in actions]


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="tarv-install-")
        cls.prefix = os.path.join(cls.tmp.name, "prefix")
        cls.installed = run(["cmake", "--install", build_dir(), "--prefix", cls.prefix])

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_binaries_and_pages_land_where_linux_looks(self):
        self.assertEqual(self.installed.returncode, 0, self.installed.stderr.decode())
        for name in ("tarv", "plvkey"):
            path = os.path.join(self.prefix, "bin", name)
            with self.subTest(binary=name):
                self.assertTrue(os.access(path, os.X_OK), path)
        for doc in ("README.md", "host-keys.md"):
            with self.subTest(doc=doc):
                self.assertTrue(os.path.isfile(os.path.join(self.prefix, "share", "doc", "tarv", doc)),
                                "tarv(1) points to it")
        for page in PAGES:
            with self.subTest(page=page):
                found = glob.glob(os.path.join(self.prefix, "share", "man", "man1", page + ".1*"))
                self.assertEqual(len(found), 1, found)

    def test_installed_plvkey_runs_on_its_own(self):
        done = run([os.path.join(self.prefix, "bin", "plvkey"), "--version"])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(done.stdout.startswith(b"plvkey (tarv) "))

    def test_installed_pages_render_without_warnings(self):
        for page in PAGES:
            with self.subTest(page=page):
                (path,) = glob.glob(os.path.join(self.prefix, "share", "man", "man1", page + ".1*"))
                done = render_man(path)
                self.assertEqual(done.returncode, 0, done.stderr.decode())
                self.assertEqual(done.stderr.decode(), "", "no groff warnings")
                text = done.stdout.decode("utf-8")
                for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "SEE ALSO"):
                    self.assertIn("\n" + section + "\n", "\n" + text)
                too_wide = [line for line in text.splitlines() if len(line) > 80]
                self.assertEqual(too_wide, [], "every line fits MANWIDTH=80")

    def test_page_sources_pass_groff_with_all_warnings(self):
        for page in PAGES:
            with self.subTest(page=page):
                source = os.path.join(SOURCE_DIR, "docs", "man", page + ".1")
                done = run(["groff", "-ww", "-man", "-z", "-k", "-Tutf8", source])
                self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))

    def test_pages_document_what_the_commands_do(self):
        tarv = render_man(os.path.join(SOURCE_DIR, "docs", "man", "tarv.1")).stdout.decode("utf-8")
        plvkey = render_man(os.path.join(SOURCE_DIR, "docs", "man", "plvkey.1")).stdout.decode("utf-8")
        for text, why in [("TARV_PRINTER", "the printer echo's destination"), ("plv_key.dat", "the key file"),
                          ("HELD KEYS", "where a capture's held keys come from"), ("f·1", "the save key")]:
            self.assertIn(text, tarv, why)
        self.assertEqual(documented_layout(plvkey), written_layout(), "the manual shows the layout init writes")
        with open(os.path.join(SOURCE_DIR, "README.md"), encoding="utf-8") as f:
            readme = f.read().replace("|", " ")
        self.assertEqual(documented_layout(readme), written_layout(), "the README shows the layout init writes")
        for code in ("0", "1", "2", "3", "4"):
            self.assertRegex(plvkey, r"\n {7}" + code + r" {6}\S", f"exit status {code} is documented")


class DebianPackageTest(unittest.TestCase):
    def test_cpack_builds_a_deb_that_installs_under_usr(self):
        for tool in ("cpack", "dpkg-deb"):
            self.assertIsNotNone(shutil.which(tool), f"{tool} is missing: scripts/install-deps installs it")
        with tempfile.TemporaryDirectory(prefix="tarv-deb-") as out:
            done = run(["cpack", "-G", "DEB", "-B", out], cwd=build_dir())
            self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
            (deb,) = glob.glob(os.path.join(out, "*.deb"))

            def field(name):
                return run(["dpkg-deb", "-f", deb, name]).stdout.decode("utf-8").strip()

            self.assertEqual(field("Package"), "tarv")
            self.assertRegex(field("Maintainer"), r"^.+ <[^<>@\s]+@[^<>@\s]+>$")
            self.assertRegex(field("Depends"), r"(^|, )libc6( |,|$)")
            self.assertIn("plvkey", field("Description"))
            contents = run(["dpkg-deb", "-c", deb]).stdout.decode()
            for path in ("./usr/bin/tarv", "./usr/bin/plvkey", "./usr/share/man/man1/tarv.1",
                         "./usr/share/man/man1/plvkey.1"):
                self.assertIn(path, contents)
            root = os.path.join(out, "root")
            self.assertEqual(run(["dpkg-deb", "-x", deb, root]).returncode, 0)
            version = run([os.path.join(root, "usr", "bin", "plvkey"), "--version"])
            self.assertEqual(version.returncode, 0, "the packaged binary runs")


if __name__ == "__main__":
    unittest.main()
