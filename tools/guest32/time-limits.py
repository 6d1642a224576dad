#!/usr/bin/env python3
"""Multiplies the time limits of a built ctest suite: each test's TIMEOUT and each GoogleTest
program's discovery time limit, in the build's own CTest files (those CMake writes, and those
gtest_discover_tests writes and reads again when ctest starts).
   time-limits.py FACTOR BUILD
For a machine that runs everything several times slower (an emulated one). ctest has no option for
this: --timeout only gives a limit to the tests that set none themselves."""
import os
import re
import sys

# TIMEOUT "300" (add_test's), TIMEOUT 300 and TIMEOUT;300 (gtest_discover_tests' cases and their
# recipe), TEST_DISCOVERY_TIMEOUT [==[120]==] (the time its listing of the cases may take)
LIMIT = re.compile(r'(\b(?:TIMEOUT[ ;]"?|TEST_DISCOVERY_TIMEOUT \[=*\[))([0-9]+(?:\.[0-9]+)?)')
CTEST_FILE = re.compile(r"CTestTestfile\.cmake|.*_(include|tests)\.cmake")


def lengthen(text, factor):
    return LIMIT.sub(lambda m: m[1] + str(round(float(m[2]) * factor)), text)


def main(factor, build):
    factor = float(factor)
    for folder, _, files in os.walk(build):
        for name in files:
            if CTEST_FILE.fullmatch(name):
                path = os.path.join(folder, name)
                with open(path) as file:
                    text = file.read()
                with open(path, "w") as file:
                    file.write(lengthen(text, factor))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: time-limits.py FACTOR BUILD")
    main(*sys.argv[1:])
