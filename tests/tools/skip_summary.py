"""Lists, after a CTest run, the tests that were skipped and why, from CTest's JUnit report
(ctest --output-junit FILE). CTest itself only counts them; the reasons are in each test's
output: suite_runner.py's "Skipped: <reason>" lines, GoogleTest's "<file>:<line>: Skipped"
and the message below it, and unittest's "... skipped '<reason>'" for single tests of a
Python suite that passed. Prints nothing when nothing was skipped.

    python3 tests/tools/skip_summary.py build/test-results.xml
"""

import re
import sys
import xml.etree.ElementTree as ElementTree

UNITTEST_SKIP = re.compile(r"^(test\w*) \(.*?\)(?: \[.*\])? \.\.\. skipped '(.*)'$")


def skip_reasons(output):
    """The reasons a skipped test gives in its output."""
    lines = output.splitlines()
    reasons = [line[len("Skipped: "):] for line in lines if line.startswith("Skipped: ")]
    for i, line in enumerate(lines):
        if re.search(r":\d+: Skipped$", line):
            message = []
            for following in lines[i + 1:]:
                if following.startswith("[  SKIPPED ]"):
                    break
                message.append(following.strip())
            reasons.append(" ".join(part for part in message if part) or "no reason given")
    return list(dict.fromkeys(reasons))


def summary(junit_text):
    """(skipped tests as (name, reasons), skips inside passing suites as (name, test, reason))."""
    root = ElementTree.fromstring(junit_text)
    skipped, partial = [], []
    for case in root.iter("testcase"):
        name = case.get("name", "")
        output = case.findtext("system-out") or ""
        marker = case.find("skipped")
        if marker is not None:
            skipped.append((name, skip_reasons(output) or [marker.get("message", "")]))
        elif case.get("status") == "run":
            for line in output.splitlines():
                match = UNITTEST_SKIP.match(line)
                if match:
                    partial.append((name, match.group(1), match.group(2)))
    return skipped, partial


def main(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            skipped, partial = summary(f.read())
    except (OSError, ElementTree.ParseError) as error:
        print(f"skip_summary: {path}: {error}", file=sys.stderr)
        return 1
    if skipped:
        print("\nSkipped tests, and why:")
        for name, reasons in skipped:
            print(f"  {name}: {'; '.join(reasons)}")
    if partial:
        print("\nSkipped inside suites that passed:")
        for name, test, reason in partial:
            print(f"  {name}: {test}: {reason}")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: skip_summary.py JUNIT_FILE")
    sys.exit(main(sys.argv[1]))
