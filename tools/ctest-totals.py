#!/usr/bin/env python3
"""Totals of one ctest run from its JUnit file (ctest --output-junit FILE): "PASSED FAILED SKIPPED".
   ctest-totals.py JUNIT_FILE
   ctest-totals.py --gtest CASES XML_FILE STATUS_FILE LOG_FILE

Counted as ctest's own summary counts them: a test ctest could not start (its program or a required
file missing: "Not Run") failed, and only a test that skipped itself is skipped (SKIP_RETURN_CODE, or
SKIP_REGULAR_EXPRESSION: GoogleTest's GTEST_SKIP); a disabled test is not counted at all. A file that cannot be read, or a run without tests, is an
error (exit status 1).

The second form counts one GoogleTest program that ran the cases listed in CASES (one name a line)
in one process, with --gtest_output=xml:XML_FILE, its exit status in STATUS_FILE and its output in
LOG_FILE, as ctest would have counted them run one by one: a case that failed or did not run to its
end failed, one that called GTEST_SKIP skipped. Where the program ended before writing its XML file
(it crashed or was ended by a time limit), the cases are read from its output instead. A case that
never reported a result failed, and so did the run when the program's exit status says it failed
though no case did (a suite's set-up or tear-down failed, or it crashed on its way out). Each
failure is named on standard error.
"""
import re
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


def gtest_outcomes_from_xml(path):
    """{case: "passed" | "failed" | "skipped"} of a GoogleTest XML file, and the names of failures
    that belong to no case of it (GoogleTest reports a failure outside any test under a case
    without a name)."""
    outcomes, stray = {}, []
    for suite in ElementTree.parse(path).getroot().iter("testsuite"):
        for case in suite.iter("testcase"):
            name = f"{suite.get('name')}.{case.get('name')}"
            if case.get("status") != "run":
                continue
            if case.find("failure") is not None or case.find("error") is not None:
                outcomes[name] = "failed"
                if not case.get("name"):
                    stray.append(name)
            elif case.get("result") == "skipped" or case.find("skipped") is not None:
                outcomes[name] = "skipped"
            else:
                outcomes[name] = "passed"
    return outcomes, stray


# "[ RUN      ] Suite.Case", "[       OK ] Suite.Case (3 ms)", "[  FAILED  ] Suite.Case, where ..."
GTEST_LINE = re.compile(r"\[ *(RUN|OK|FAILED|SKIPPED) *\] ([^\s,]+)")
LOG_OUTCOMES = {"OK": "passed", "FAILED": "failed", "SKIPPED": "skipped"}


def gtest_outcomes_from_log(path, cases):
    """{case: outcome} of the cases in CASES that reported one in a GoogleTest program's output;
    "running" for the one that started and never ended."""
    outcomes = {}
    with open(path, errors="replace") as log:
        for line in log:
            match = GTEST_LINE.match(line.strip())
            if match and match[2] in cases:
                outcomes[match[2]] = LOG_OUTCOMES.get(match[1], "running")
    return outcomes


def how_it_ended(status):
    if status is None:
        return "the program left no exit status"
    if status in (124, 137):
        return "the program was ended by its time limit"
    return f"the program ended with exit status {status}"


def gtest_totals(cases_path, xml_path, status_path, log_path):
    with open(cases_path) as file:
        cases = [line.strip() for line in file if line.strip()]
    if not cases:
        raise ValueError(f"no cases listed in {cases_path}")
    try:
        with open(status_path) as file:
            status = int(file.read().strip())
    except (OSError, ValueError):
        status = None
    problems, stray = [], []
    try:
        outcomes, stray = gtest_outcomes_from_xml(xml_path)
        problems += [f"{name}: a failure outside any case" for name in stray]
    except (OSError, ElementTree.ParseError):
        outcomes = gtest_outcomes_from_log(log_path, set(cases))
        problems.append(f"no XML results ({how_it_ended(status)}): the cases counted from its output")
    counts = {"passed": 0, "failed": len(stray), "skipped": 0}
    for case in cases:
        outcome = outcomes.get(case)
        if outcome in counts:
            counts[outcome] += 1
            if outcome == "failed":
                problems.append(f"{case}: failed")
        else:
            counts["failed"] += 1
            state = "was running when it ended" if outcome == "running" else "did not run to its end"
            problems.append(f"{case}: {state} ({how_it_ended(status)})")
    if status != 0 and counts["failed"] == 0:
        counts["failed"] += 1
        problems.append(f"{how_it_ended(status)}, though no case failed")
    return (counts["passed"], counts["failed"], counts["skipped"]), problems


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--gtest":
        try:
            (passed, failed, skipped), problems = gtest_totals(*sys.argv[2:])
        except (OSError, ValueError) as error:
            sys.exit(f"ctest-totals.py: {error}")
        for problem in problems:
            print(f"{sys.argv[3]}: {problem}", file=sys.stderr)
    elif len(sys.argv) == 2:
        try:
            passed, failed, skipped = totals(sys.argv[1])
        except (OSError, ElementTree.ParseError) as error:
            sys.exit(f"ctest-totals.py: {error}")
    else:
        sys.exit("usage: ctest-totals.py JUNIT_FILE | --gtest CASES XML_FILE STATUS_FILE LOG_FILE")
    if passed + failed + skipped == 0:
        sys.exit(f"ctest-totals.py: no test ran ({' '.join(sys.argv[1:])})")
    print(passed, failed, skipped)


if __name__ == "__main__":
    main()
