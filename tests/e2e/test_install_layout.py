"""cmake --install and the Debian package, from the build tree CTest names (TARV_BUILD_DIR).

The install goes to a temporary prefix; the manual pages are rendered there as man renders
them for a reader, with every groff warning on, so a broken macro or a line groff cannot
set shows up as a failure.
"""

import glob
import gzip
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from rig_common import build_directory

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PAGES = ("tarv", "plvkey")


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=300, check=False, **kwargs)


def build_settings():
    """The build tree's CMake cache entries, name to value."""
    with open(os.path.join(build_directory(), "CMakeCache.txt"), encoding="utf-8") as f:
        return dict(re.findall(r"^(\w+):\w+=(.*)$", f.read(), re.M))


def switched_on(value):
    return value.upper() in ("ON", "1", "TRUE", "YES", "Y")


def hardening_left_out():
    """Why the build carries none of the hardening, or None when it does (cmake/hardening.cmake)."""
    settings = build_settings()
    if not switched_on(settings.get("TARV_HARDENING", "ON")):
        return "the build was configured with -DTARV_HARDENING=OFF"
    if switched_on(settings.get("TARV_SANITIZE", "OFF")):
        return "a sanitizer build goes without the hardening"
    if switched_on(settings.get("TARV_BUILD_FUZZERS", "OFF")):
        return "a fuzzer build goes without the hardening"
    return None


def fortify_left_out():
    """Why the build has no fortified libc calls, or None when it has them."""
    if build_settings().get("CMAKE_BUILD_TYPE", "") == "Debug":
        return "a Debug build has no _FORTIFY_SOURCE, which needs optimisation"
    return hardening_left_out()


def relative_links(markdown_path):
    """The targets of a Markdown file's links and images that point into its own tree, without
    their #fragment."""
    with open(markdown_path, encoding="utf-8") as f:
        text = f.read()
    targets = re.findall(r"\]\(([^()\s]+)\)", text)
    return [t.split("#", 1)[0] for t in targets if not re.match(r"^[a-z]+:|^#", t)]


def render_man(page_path, locale="C.UTF-8"):
    env = dict(os.environ, MANWIDTH="80", LANG=locale, LC_ALL=locale, MAN_KEEP_FORMATTING="")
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
    plvkey = os.path.join(build_directory(), "plvkey")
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
        cls.installed = run(["cmake", "--install", build_directory(), "--prefix", cls.prefix])

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_binaries_and_pages_land_where_linux_looks(self):
        self.assertEqual(self.installed.returncode, 0, self.installed.stderr.decode())
        for name in ("tarv", "plvkey"):
            path = os.path.join(self.prefix, "bin", name)
            with self.subTest(binary=name):
                self.assertTrue(os.access(path, os.X_OK), path)
        for doc in ("README.md", "docs/host-keys.md"):
            with self.subTest(doc=doc):
                self.assertTrue(os.path.isfile(os.path.join(self.prefix, "share", "doc", "tarv", doc)),
                                "tarv(1) points to it")
        for page in PAGES:
            with self.subTest(page=page):
                found = glob.glob(os.path.join(self.prefix, "share", "man", "man1", page + ".1*"))
                self.assertEqual(len(found), 1, found)

    def test_what_only_the_package_carries_is_left_out(self):
        self.assertEqual(self.installed.returncode, 0, self.installed.stderr.decode())
        installed = {os.path.relpath(os.path.join(d, f), self.prefix)
                     for d, _, files in os.walk(self.prefix) for f in files}
        for path, why in (("share/lintian/overrides/tarv", "lintian reads overrides of installed packages only"),
                          ("share/doc/tarv/changelog.Debian.gz", "the changelog of the Debian package")):
            with self.subTest(path=path):
                self.assertNotIn(path, installed, why)

    def test_every_link_of_the_installed_documents_leads_somewhere(self):
        docs = os.path.join(self.prefix, "share", "doc", "tarv")
        documents = [os.path.join(d, f) for d, _, files in os.walk(docs) for f in files if f.endswith(".md")]
        self.assertIn(os.path.join(docs, "README.md"), documents)
        for document in documents:
            for target in relative_links(document):
                with self.subTest(document=os.path.relpath(document, docs), link=target):
                    self.assertTrue(os.path.exists(os.path.join(os.path.dirname(document), target)))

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

    def test_installed_pages_read_in_the_c_locale(self):
        # Formatted for ASCII, where no Japanese can be shown: each Japanese character is a
        # "?", the page says so once, and groff has nothing to warn of.
        for page in PAGES:
            with self.subTest(page=page):
                (path,) = glob.glob(os.path.join(self.prefix, "share", "man", "man1", page + ".1*"))
                done = render_man(path, locale="C")
                self.assertEqual(done.stderr.decode(), "", "no groff warnings")
                text = done.stdout.decode("ascii")
                self.assertIn("This terminal cannot show Japanese", " ".join(text.split()))
                self.assertIn("(ERR=53)", text)
                self.assertNotIn("This terminal cannot show Japanese", render_man(path).stdout.decode("utf-8"),
                                 "only where Japanese cannot be shown")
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
        for code in ("0", "1", "2", "3", "4", "5", "70"):
            self.assertRegex(plvkey, r"\n {7}" + code + " " * (7 - len(code)) + r"\S", f"exit status {code} is documented")


class DebianPackageTest(unittest.TestCase):
    """One package, built by cpack from the build tree, then read as apt and lintian read it."""

    @classmethod
    def setUpClass(cls):
        for tool in ("cpack", "dpkg-deb", "lintian", "readelf"):
            if shutil.which(tool) is None:
                raise AssertionError(f"{tool} is missing: scripts/install-deps installs it")
        cls.tmp = tempfile.TemporaryDirectory(prefix="tarv-deb-")
        out = cls.tmp.name
        done = run(["cpack", "-G", "DEB", "-B", out], cwd=build_directory())
        if done.returncode != 0:
            raise AssertionError(done.stdout.decode() + done.stderr.decode())
        (cls.deb,) = glob.glob(os.path.join(out, "*.deb"))
        cls.root = os.path.join(out, "root")
        if run(["dpkg-deb", "-x", cls.deb, cls.root]).returncode != 0:
            raise AssertionError("dpkg-deb -x failed")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).stdout.decode("utf-8").strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "tarv")
        self.assertEqual(self.field("Section"), "utils")
        self.assertRegex(self.field("Version"), r"^\d+\.\d+\.\d+-\d+$", "a Debian revision after the version")
        self.assertRegex(self.field("Maintainer"), r"^.+ <[^<>@\s]+@[^<>@\s]+>$")
        self.assertRegex(self.field("Depends"), r"(^|, )libc6( |,|$)")
        self.assertEqual(self.field("Recommends"), "libx11-6", "tarv reads the X keymap when libX11 is there")
        self.assertIn("plvkey", self.field("Description"))

    def test_the_cpp_runtime_is_a_shared_library_the_package_depends_on(self):
        for binary in ("tarv", "plvkey"):
            dynamic = run(["readelf", "-d", os.path.join(self.root, "usr", "bin", binary)]).stdout.decode()
            self.assertIn("[libstdc++.so.6]", dynamic, f"{binary} links the C++ runtime as Debian's packages do")
        self.assertRegex(self.field("Depends"), r"(^|, )libstdc\+\+6( |,|$)")

    def test_the_package_depends_on_the_xml_library_a_tool_links(self):
        linking = [binary for binary in ("tarv", "plvkey")
                   if "[libexpat.so.1]" in run(["readelf", "-d", os.path.join(self.root, "usr", "bin", binary)])
                   .stdout.decode()]
        if linking:
            self.assertRegex(self.field("Depends"), r"(^|, )libexpat1( |,|$)",
                             f"{', '.join(linking)} read MAME's cfg files through expat")

    def test_contents_install_under_usr_and_run(self):
        contents = run(["dpkg-deb", "-c", self.deb]).stdout.decode()
        for path in ("./usr/bin/tarv", "./usr/bin/plvkey", "./usr/share/man/man1/tarv.1",
                     "./usr/share/man/man1/plvkey.1", "./usr/share/doc/tarv/copyright",
                     "./usr/share/doc/tarv/changelog.Debian.gz",
                     "./usr/share/bash-completion/completions/plvkey",
                     "./usr/share/bash-completion/completions/tarv"):
            self.assertIn(path, contents)
        version = run([os.path.join(self.root, "usr", "bin", "plvkey"), "--version"])
        self.assertEqual(version.returncode, 0, "the packaged binary runs")

    def test_lintian_finds_no_error_or_warning(self):
        done = run(["lintian", "--display-info", "--fail-on", "error,warning", self.deb])
        report = done.stdout.decode()
        self.assertEqual(done.returncode, 0, report)
        tags = [line for line in report.splitlines() if line[:3] in ("E: ", "W: ")]
        self.assertEqual(tags, [])
        if hardening_left_out():
            return
        hardening = [line for line in report.splitlines() if "hardening-" in line]
        if fortify_left_out():
            hardening = [line for line in hardening if "hardening-no-fortify-functions" not in line]
        self.assertEqual(hardening, [], "the binaries carry the hardening Debian builds with")

    def test_binaries_are_hardened(self):
        if hardening_left_out():
            self.skipTest(hardening_left_out())
        for name in ("tarv", "plvkey"):
            with self.subTest(binary=name):
                path = os.path.join(self.root, "usr", "bin", name)
                header = run(["readelf", "-hW", path]).stdout.decode()
                dynamic = run(["readelf", "-dW", path]).stdout.decode()
                segments = run(["readelf", "-lW", path]).stdout.decode()
                symbols = run(["readelf", "--dyn-syms", "-W", path]).stdout.decode()
                self.assertIn("Position-Independent Executable", header)
                self.assertRegex(dynamic, r"FLAGS_1\)\s+Flags:.*\bNOW\b", "bound at start")
                self.assertIn("GNU_RELRO", segments)
                self.assertIn("__stack_chk_fail", symbols, "the stack protector")

    def test_libc_calls_are_fortified(self):
        if fortify_left_out():
            self.skipTest(fortify_left_out())
        for name in ("tarv", "plvkey"):
            with self.subTest(binary=name):
                path = os.path.join(self.root, "usr", "bin", name)
                symbols = run(["readelf", "--dyn-syms", "-W", path]).stdout.decode()
                self.assertRegex(symbols, r"__\w+_chk\b", "fortified libc calls")

    def test_copyright_file_carries_the_licence(self):
        with open(os.path.join(self.root, "usr", "share", "doc", "tarv", "copyright"), encoding="utf-8") as f:
            copyright_file = f.read()
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        self.assertTrue(copyright_file.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("\nFiles: *\nCopyright: 2026 the tarv developers\nLicense: Expat\n", copyright_file)
        # The License paragraph's text, unfolded, is LICENSE's text below its copyright line.
        body = copyright_file.split("License: Expat\n", 1)[1]
        unfolded = "\n".join("" if line == " ." else line[1:] for line in body.rstrip("\n").split("\n"))
        self.assertTrue(all(line.startswith(" ") for line in body.rstrip("\n").split("\n")))
        self.assertEqual(unfolded, licence.split("the tarv developers\n\n", 1)[1].rstrip("\n"))

    def test_changelog_names_the_packaged_version(self):
        path = os.path.join(self.root, "usr", "share", "doc", "tarv", "changelog.Debian.gz")
        with gzip.open(path, "rt", encoding="utf-8") as f:
            first = f.readline()
        self.assertEqual(first, f"tarv ({self.field('Version')}) unstable; urgency=medium\n")


if __name__ == "__main__":
    unittest.main()
