"""scripts/install-deps, which `make run` and `make test` start with, on a stand-in system:
dpkg-query, apt-get, sudo and id are small scripts that say what is installed, log how
they were called, and play root or another user. Nothing is installed for real."""

import os
import stat
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "install-deps")

RUN_SET = ["cmake", "ninja-build", "g++", "make", "gzip", "libexpat1-dev"]


def wanted(purpose):
    """The packages install-deps asks dpkg-query about, in its order."""
    result = run_script(purpose, installed=None)
    return next(c for c in result.calls if c.startswith("dpkg-query ")).split()[1:]


class Result:
    def __init__(self, done, calls):
        self.code = done.returncode
        self.out = done.stdout
        self.err = done.stderr
        self.calls = calls


# What install-deps may use of the real system; sudo, apt-get and dpkg-query never.
SYSTEM_TOOLS = ("sh", "env", "grep", "printf", "cat")


# What the stand-in sudo does, for a user who may use it at once (a password given lately,
# or none needed), who may after a password (in the group sudo), or who may not at all.
SUDO_BEHAVIOUR = {
    "allowed": ('case "$1" in -n) exit 0 ;; -v) exit 0 ;; esac', "users"),
    "password": ('case "$1" in -n) exit 1 ;; -v) echo "[sudo] password:" >&2; exit 0 ;; esac', "users sudo"),
    "wrong password": ('case "$1" in -n) exit 1 ;; -v) echo "sudo: 3 incorrect password attempts" >&2; exit 1 ;; '
                       'esac', "users sudo"),
    "refused": ('case "$1" in -n) exit 1 ;; -v) echo "user is not in the sudoers file." >&2; exit 1 ;; esac',
                "users"),
}


def run_script(purpose, installed, root=True, sudo="allowed", dpkg=True):
    """Runs install-deps PURPOSE where `installed` (None: everything) are the installed
    packages; returns its exit code, output and the stand-ins' log of calls. sudo: how the
    stand-in sudo answers (SUDO_BEHAVIOUR), or None for no sudo."""
    with tempfile.TemporaryDirectory(prefix="install-deps-") as bin_dir:
        log = os.path.join(bin_dir, "calls.log")
        groups = SUDO_BEHAVIOUR[sudo][1] if sudo else "users"
        tools = {
            "id": f'case "$1" in -u) echo {0 if root else 1000} ;; -nG) echo "{groups}" ;; esac',
            "apt-get": f'echo "apt-get $*" >> {log}',
        }
        if dpkg:
            # Answers as the real one does: "NAME install ok installed" for each installed
            # package asked about, an error on standard error for the rest. -W and -f first.
            answer = ('echo "$p install ok installed"' if installed is None else
                      f'case " {" ".join(installed)} " in *" $p "*) echo "$p install ok installed" ;;\n'
                      f'  *) echo "dpkg-query: no packages found matching $p" >&2 ;; esac')
            tools["dpkg-query"] = f'shift 2\necho "dpkg-query $*" >> {log}\nfor p in "$@"; do\n  {answer}\ndone'
        if sudo:
            tools["sudo"] = f'echo "sudo $*" >> {log}\n{SUDO_BEHAVIOUR[sudo][0]}\nexec "$@"'
        for name, body in tools.items():
            path = os.path.join(bin_dir, name)
            with open(path, "w") as f:
                f.write("#!/bin/sh\n" + body + "\n")
            os.chmod(path, stat.S_IRWXU)
        system = os.path.join(bin_dir, "system")
        os.mkdir(system)
        for tool in SYSTEM_TOOLS:
            real = subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True, text=True,
                                  check=True).stdout.strip()
            if real.startswith("/"):
                os.symlink(real, os.path.join(system, tool))
        env = {"PATH": f"{bin_dir}:{system}", "LC_ALL": "C"}
        done = subprocess.run(["/bin/sh", SCRIPT, purpose], env=env, capture_output=True, text=True, timeout=30)
        calls = []
        if os.path.exists(log):
            with open(log) as f:
                calls = f.read().splitlines()
        return Result(done, calls)


class InstallDepsTest(unittest.TestCase):
    def test_with_everything_installed_it_does_nothing_and_says_nothing(self):
        for purpose in ("run", "test", "all"):
            for root in (True, False):
                with self.subTest(purpose=purpose, root=root):
                    result = run_script(purpose, installed=None, root=root)
                    self.assertEqual((result.code, result.out, result.err), (0, "", ""))
                    self.assertEqual([c for c in result.calls if not c.startswith("dpkg-query ")], [],
                                     "neither apt-get nor sudo, so no password is asked for")

    def test_it_installs_exactly_what_is_missing(self):
        everything = wanted("all")
        cases = [
            ("run", ["make", "gzip"], True, ["cmake", "ninja-build", "g++", "libexpat1-dev"], "", "as root: apt-get itself"),
            ("run", [], False, RUN_SET, "sudo ", "another user: through sudo"),
            ("test", [p for p in everything if p not in ("tmux", "python3-pyte")], True,
             ["tmux", "python3-pyte"], "", "the tests' own packages"),
        ]
        for purpose, installed, root, missing, through, why in cases:
            with self.subTest(why):
                result = run_script(purpose, installed=installed, root=root)
                self.assertEqual(result.code, 0, result.err)
                apt = [c for c in result.calls if c.startswith("apt-get ")]
                self.assertEqual(apt, ["apt-get update -qq",
                                       "apt-get install -y --no-install-recommends " + " ".join(missing)])
                if through:
                    self.assertIn(f"sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "
                                  f"--no-install-recommends {' '.join(missing)}", result.calls)
                else:
                    self.assertFalse(any(c.startswith("sudo ") for c in result.calls))
                self.assertIn(" ".join(missing), result.err, "it says what it installs")

    def test_each_purpose_asks_only_for_what_it_needs(self):
        run, deb, test, everything = wanted("run"), wanted("deb"), wanted("test"), wanted("all")
        self.assertEqual(deb[:len(run)], run, "the package needs what running needs")
        self.assertEqual(set(deb) - set(run), {"dpkg-dev", "file", "binutils", "lintian"},
                         "and its tools, none of the tests' (no X server, no terminals, no test libraries)")
        self.assertLessEqual(set(deb), set(test), "the tests install the package's files too")
        self.assertEqual(run, RUN_SET, "running needs the compiler, the build and the XML library, no test library")
        self.assertEqual(test[:len(run)], run, "the tests need what running needs")
        for package in ("libgtest-dev", "tmux", "python3-pyte", "xvfb", "kitty"):
            self.assertIn(package, test)
            self.assertNotIn(package, run)
        self.assertEqual(everything[:len(test)], test)
        self.assertIn("clang", everything)
        self.assertNotIn("clang", test, "only the fuzz target needs clang")

    def test_without_the_right_to_use_sudo_it_says_once_what_to_install_and_fails(self):
        line = ("install-deps: building and running tarv needs what is not installed; as root, run: apt-get install "
                "cmake ninja-build g++ libexpat1-dev\n")
        cases = [
            (None, "", [], "no sudo at all"),
            ("refused", "", ["sudo -n true"], "sudo, but in no group that may use it: no password asked for"),
            ("wrong password", "sudo: 3 incorrect password attempts\n", ["sudo -n true", "sudo -v"],
             "in the group sudo, the password not given: asked once"),
        ]
        for sudo, said_by_sudo, sudo_calls, why in cases:
            with self.subTest(why):
                result = run_script("run", installed=["make", "gzip"], root=False, sudo=sudo)
                self.assertEqual(result.code, 1)
                self.assertEqual(result.err, said_by_sudo + line, "one line of its own")
                self.assertEqual([c for c in result.calls if not c.startswith("dpkg-query ")], sudo_calls,
                                 "no apt-get, and sudo asked at most once")

    def test_a_password_is_asked_for_once(self):
        result = run_script("run", installed=["make", "gzip"], root=False, sudo="password")
        self.assertEqual(result.code, 0, result.err)
        self.assertEqual(result.err.count("[sudo] password:"), 1)
        self.assertEqual([c for c in result.calls if c.startswith("sudo ")][:2], ["sudo -n true", "sudo -v"])
        self.assertEqual(len([c for c in result.calls if c.startswith("apt-get ")]), 2, "update and install")

    def test_a_system_without_debian_package_tools_is_left_alone(self):
        result = run_script("run", installed=[], dpkg=False)
        self.assertEqual(result.code, 0)
        self.assertIn("cmake", result.err)
        self.assertEqual(result.calls, [])

    def test_an_unknown_purpose_is_a_usage_error(self):
        result = run_script("everything", installed=None)
        self.assertEqual(result.code, 2)
        self.assertIn("usage:", result.err)
        self.assertEqual(result.calls, [])


if __name__ == "__main__":
    unittest.main()
