#!/usr/bin/env python3
"""Totals of one ctest run from its JUnit file (ctest --output-junit FILE): "PASSED FAILED SKIPPED".

Counted as ctest's own summary counts them: a test ctest could not start (its program or a required
file missing: "Not Run") failed, and only a test that skipped itself is skipped (SKIP_RETURN_CODE, or
SKIP_REGULAR_EXPRESSION: GoogleTest's GTEST_SKIP); a disabled test is not counted at all. A file that cannot be read, or a run without tests, is an
error (exit status 1).
"""
import sys
import xml.etree.ElementTree as ElementTree


def totals(path):
    suite = ElementTree.parse(path).getroot()
    passed = failed = skipped = 0
    for case in suite.iter("testcase"):
        status = case.get("status")
        skip = case.find("skipped")
        if status == "disabled":
            continue
        if status == "run":
            passed += 1
        elif status == "notrun" and skip is not None and skip.get("message", "").startswith("SKIP_"):
            skipped += 1
        else:
            failed += 1
    return passed, failed, skipped


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: ctest-totals.py JUNIT_FILE")
    try:
        passed, failed, skipped = totals(sys.argv[1])
    except (OSError, ElementTree.ParseError) as error:
        sys.exit(f"ctest-totals.py: {error}")
    if passed + failed + skipped == 0:
        sys.exit(f"ctest-totals.py: no test ran ({sys.argv[1]})")
    print(passed, failed, skipped)


if __name__ == "__main__":
    main()
