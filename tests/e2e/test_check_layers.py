"""scripts/check-layers: the layers' rule as docs/architecture.md writes it, on a small tree
of its own (each case one include), and on this repository, which keeps it."""

import os
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-layers")

TABLE = """# layers

| Folder | Holds | May include |
|---|---|---|
| `src/low/` | the bottom | |
| `src/seam/` | the seam and more | low |
| `src/mid/` | the middle | low, seam/face.h |
| `src/top/` | the top | mid, low |
| `src/top/main.cpp` | the entry | top, host |
| `src/os/` | the system's wrappers | |
| `src/host/` | the system's | seam/face.h, os |
"""

FILES = {
    "low/base.h": "#pragma once\n#include <cstdint>\n",
    "seam/face.h": "#pragma once\n",
    "seam/inner.h": "#pragma once\n",
    "mid/m.h": '#pragma once\n#include "low/base.h"\n#include "seam/face.h"\n',
    "top/t.cpp": '#include "mid/m.h"\n#include "low/base.h"\n',
    "top/main.cpp": '#include "host/h.h"\n#include "top/t.h"\n',
    "top/t.h": "#pragma once\n",
    "os/o.h": "#pragma once\n#include <fcntl.h>\n",
    "host/h.h": '#pragma once\n#include <unistd.h>\n#include "seam/face.h"\n#include "os/o.h"\n',
}


def run(root):
    return subprocess.run([SCRIPT, "--root", root], capture_output=True, text=True, timeout=60)


class CheckLayersTest(unittest.TestCase):
    def tree(self, extra_path=None, extra_text=""):
        root = tempfile.mkdtemp(prefix="tarv-layers-")
        self.addCleanup(subprocess.run, ["rm", "-rf", root])
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "docs", "architecture.md"), "w") as f:
            f.write(TABLE)
        files = dict(FILES)
        if extra_path:
            files[extra_path] = files.get(extra_path, "") + extra_text
        for path, text in files.items():
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        return root

    def test_a_tree_that_keeps_the_rule_passes(self):
        result = run(self.tree())
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_each_include_against_the_rule_fails(self):
        cases = [
            ("low/base.h", '#include "mid/m.h"\n', "low/base.h:3", "upwards"),
            ("mid/m.h", '#include "top/t.h"\n', "mid/m.h:4", "upwards, two layers"),
            ("mid/m.h", '#include "seam/inner.h"\n', "mid/m.h:4", "past the one header of the seam it may see"),
            ("host/h.h", '#include "mid/m.h"\n', "host/h.h:5", "the host into the tool"),
            ("os/o.h", '#include "seam/face.h"\n', "os/o.h:3", "the OS layer into the tool"),
            ("top/t.cpp", '#include "host/h.h"\n', "top/t.cpp:3", "only the entry chooses the host"),
            ("top/t.cpp", '#include "t.h"\n', "top/t.cpp:3", "an include not written from src/"),
            ("top/t.cpp", '#include "../low/base.h"\n', "top/t.cpp:3", "a relative include"),
            ("top/t.cpp", '#include "low/none.h"\n', "top/t.cpp:3", "no such file"),
            ("mid/m.h", "#include <unistd.h>\n", "mid/m.h:4", "a system header of the host's"),
            ("mid/m.h", "#include <sys/stat.h>\n", "mid/m.h:4", "a sys/ header"),
            ("mid/m.h", "#include <ctime>\n", "mid/m.h:4", "the wall clock"),
            ("other/o.h", "#pragma once\n", "other/o.h", "a folder no row covers"),
        ]
        for path, text, where, why in cases:
            with self.subTest(why):
                result = run(self.tree(path, text))
                self.assertEqual(result.returncode, 1, why)
                self.assertIn("src/" + where, result.stdout, why)

    def test_this_repository_keeps_its_layers(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
