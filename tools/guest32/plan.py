#!/usr/bin/env python3
"""Splits a ctest suite for a slow machine: the GoogleTest cases that need nothing of their own run in
one process of their program (starting a Wine process for each case is what costs there); every
other test stays with ctest.
   plan.py TESTS_JSON RESULTS [OWN_PROCESS]   (TESTS_JSON from ctest --show-only=json-v1)
Writes into RESULTS:
  <program>.cases   the GoogleTest names of the cases that program runs at once, one a line
  programs          per program a line "<program>\t<working folder>\t<command, shell-quoted>"
  ctest.regex       the other tests, for ctest -R (absent when there are none)
A case shares its program's process only when ctest would run it as gtest_discover_tests makes it:
that program with a filter of exactly its own name, and no property beyond the working folder, the
time limit, GoogleTest's skip marker, running alone or labels, and when the file OWN_PROCESS does
not name it (cases that need a process of their own: one GoogleTest name a line, "#" comments). A
disabled case is neither run nor counted, as ctest does.
"""
import json
import os
import re
import shlex
import sys

SHAREABLE = {"WORKING_DIRECTORY", "TIMEOUT", "SKIP_REGULAR_EXPRESSION", "RUN_SERIAL", "LABELS"}
FILTER = "--gtest_filter="
CASE_NAME = re.compile(r"[A-Za-z0-9_/]+\.[A-Za-z0-9_/]+")


def properties_of(test):
    return {p["name"]: p.get("value") for p in test.get("properties", [])}


def shared_case(test, own_process):
    """(command before the filter, working folder, GoogleTest name) of a case that can share its
    program's process, else None."""
    command = test.get("command") or []
    if len(command) < 3 or command[-1] != "--gtest_also_run_disabled_tests" or not command[-2].startswith(FILTER):
        return None
    name = command[-2][len(FILTER):]
    properties = properties_of(test)
    if not CASE_NAME.fullmatch(name) or not set(properties) <= SHAREABLE or name in own_process:
        return None
    return tuple(command[:-2]), properties.get("WORKING_DIRECTORY", ""), name


def ctest_regex(names):
    """A ctest -R expression matching exactly these names (CMake's expressions take "\\" before any
    character as that character)."""
    escaped = [re.sub(r"([\\^$.|?*+()\[\]{}])", r"\\\1", name) for name in names]
    return "^(" + "|".join(escaped) + ")$"


def plan(tests, own_process=frozenset()):
    programs, others = {}, []
    for test in tests:
        if properties_of(test).get("DISABLED"):
            continue
        shared = shared_case(test, own_process)
        if shared is None:
            others.append(test["name"])
        else:
            command, folder, name = shared
            programs.setdefault((command, folder), []).append(name)
    return programs, others


def program_names(keys):
    """A file name for each program: its own name, numbered where two share it."""
    names, used = {}, set()
    for command, folder in keys:
        base = re.sub(r"\.exe$", "", os.path.basename(command[-1])) or "program"
        name, n = base, 1
        while name in used:
            n += 1
            name = f"{base}-{n}"
        used.add(name)
        names[(command, folder)] = name
    return names


def names_in(path):
    if not path:
        return frozenset()
    with open(path) as file:
        return frozenset(line.strip() for line in file if line.strip() and not line.startswith("#"))


def main(tests_json, results, own_process=None):
    with open(tests_json) as file:
        tests = json.load(file)["tests"]
    programs, others = plan(tests, names_in(own_process))
    names = program_names(programs)
    with open(os.path.join(results, "programs"), "w") as listing:
        for key, cases in programs.items():
            command, folder = key
            with open(os.path.join(results, names[key] + ".cases"), "w") as file:
                file.writelines(case + "\n" for case in cases)
            listing.write(f"{names[key]}\t{folder}\t{shlex.join(command)}\n")
    regex = os.path.join(results, "ctest.regex")
    if others:
        with open(regex, "w") as file:
            file.write(ctest_regex(others) + "\n")
    elif os.path.exists(regex):
        os.remove(regex)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: plan.py TESTS_JSON RESULTS [OWN_PROCESS]")
    main(*sys.argv[1:])
