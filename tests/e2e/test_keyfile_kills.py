"""tarv killed at random moments around F1's save, a couple of hundred times: after every
kill the key file holds its old content or its new one, never anything else, and nothing is
left beside it but, now and then, the save's own fresh file under its hidden name (which a
later save removes), holding the new content or the start of it."""

import random
import re
import unittest

from kill_rig import NEW, OLD, save
from rig_common import tarv_binary

KILLS = 200
FRESH_NAME = re.compile(r"\.plv_key\.dat\.[0-9a-f]{16}")


class KeyFileKillTest(unittest.TestCase):
    def test_a_kill_at_any_moment_leaves_the_old_key_file_or_the_new(self):
        tarv = tarv_binary()
        # When the key file changes after F1 here: the kills fall anywhere from F1 to twice
        # that, as many before the change as after it.
        ends = [save(tarv) for _ in range(4)]
        for end in ends:
            self.assertEqual((end.content, end.left), (NEW, {}), "a save left alone")
            self.assertIsNotNone(end.changed, "the save changed the key file")
        span = 2 * sum(end.changed for end in ends) / len(ends)

        seen = {"old": 0, "new": 0, "left a fresh file": 0}
        chance = random.Random(12)
        for kill in range(KILLS):
            # The moment of the kill is the test's input: drawn at random over the save.
            end = save(tarv, kill_at=chance.uniform(0, span))
            self.assertIn(end.content, (OLD, NEW), f"kill {kill}: the key file is neither old nor new")
            seen["old" if end.content == OLD else "new"] += 1
            if end.left:
                seen["left a fresh file"] += 1
                self.assertEqual(len(end.left), 1, f"kill {kill}: {sorted(end.left)}")
                [(name, content)] = end.left.items()
                self.assertIsNotNone(FRESH_NAME.fullmatch(name), f"kill {kill}: {name} left, not the save's fresh file")
                self.assertTrue(NEW.startswith(content), f"kill {kill}: {name} holds {content!r}")
        print(f"\n{KILLS} kills within {span * 1000:.1f} ms of F1: {seen}")
        self.assertGreater(seen["old"], 0, "some kills came before the key file was replaced")
        self.assertGreater(seen["new"], 0, "some came after it")


if __name__ == "__main__":
    unittest.main()
