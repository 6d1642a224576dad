#!/usr/bin/env python3
"""Where a ctest run's time went: its tests' times summed by the program or script each runs.
   times.py TESTS_JSON CTEST_LOG   (TESTS_JSON from ctest --show-only=json-v1)"""
import json
import os
import re
import sys


def program_of(command):
    """The program a test runs, past the runner (Wine, bash, python3) that runs it."""
    names = [os.path.basename(part) for part in command]
    while len(names) > 1 and names[0] in ("wine", "bash", "python3"):
        names = names[1:]
    return names[0]


def main(tests_json, ctest_log):
    program = {t["name"]: program_of(t["command"]) for t in json.load(open(tests_json))["tests"] if t.get("command")}
    sums = {}
    for line in open(ctest_log, errors="replace"):
        m = re.match(r"\s*\d+/\d+ Test +#\d+: (\S+) .*?([\d.]+) sec", line)
        if m:
            name = program.get(m[1], "?")
            count, seconds = sums.get(name, (0, 0.0))
            sums[name] = (count + 1, seconds + float(m[2]))
    for name, (count, seconds) in sorted(sums.items(), key=lambda kv: -kv[1][1]):
        print(f"{name}: {count} tests, {seconds:.0f} s")


if __name__ == "__main__":
    main(*sys.argv[1:3])
