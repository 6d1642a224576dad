#!/usr/bin/env bash
# tools/ctest-totals.py against ctest itself: a small project with one test of each outcome ctest
# knows is run, and the totals read from its JUnit file must be those of ctest's own summary
# (a test ctest cannot start failed, only one that skipped itself by its exit code or its output
# skipped, a disabled one not counted). Then its count of a GoogleTest program run once for many
# cases, against a table of what such a run leaves: every case that did not end passed or skipped
# is failed and named, and nothing is passed that did not run. Last, what such a run is given: the
# split of a ctest list into cases run per program and tests left to ctest (tools/guest32/plan.py),
# and the time limits multiplied (tools/guest32/time-limits.py), both on a real ctest project.
#   ctest-totals.sh TOTALS_SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(outcomes NONE)
enable_testing()
add_test(NAME passes COMMAND true)
add_test(NAME passes_too COMMAND true)
add_test(NAME fails COMMAND false)
add_test(NAME skips COMMAND sh -c "exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME skips_by_its_words COMMAND echo "[  SKIPPED ] not here")
set_tests_properties(skips_by_its_words PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME program_missing COMMAND /nonexistent/program)
add_test(NAME file_missing COMMAND true)
set_tests_properties(file_missing PROPERTIES REQUIRED_FILES /nonexistent/file)
add_test(NAME disabled COMMAND false)
set_tests_properties(disabled PROPERTIES DISABLED ON)
add_test(NAME times_out COMMAND sleep 10)
set_tests_properties(times_out PROPERTIES TIMEOUT 1)
CMAKE
cmake -S "$work" -B "$work/build" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "no project"; }
ctest --test-dir "$work/build" --output-junit "$work/junit.xml" >"$work/ctest.log" 2>&1

# ctest's own words: "N% tests passed, F tests failed out of T" and a "(Skipped)" line per skip.
line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$work/ctest.log") || fail "no summary: $(cat "$work/ctest.log")"
total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
fails=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
skips=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$work/ctest.log")
from_text="$((total - fails - skips)) $fails $skips"

from_junit=$(python3 "$script" "$work/junit.xml") || fail "the script refused the JUnit file"
[ "$from_junit" = "$from_text" ] || fail "JUnit totals [$from_junit], ctest's summary [$from_text]"
[ "$from_junit" = "2 4 2" ] || fail "totals [$from_junit], not 2 passed, 4 failed, 2 skipped"

# No file, a file that is not XML, and a run without tests are errors, never "0 0 0".
python3 "$script" "$work/none.xml" >/dev/null 2>&1 && fail "a missing file gave totals"
echo "<testsuite" >"$work/broken.xml"
python3 "$script" "$work/broken.xml" >/dev/null 2>&1 && fail "a broken file gave totals"
echo '<testsuite name="x" tests="0"></testsuite>' >"$work/empty.xml"
python3 "$script" "$work/empty.xml" >/dev/null 2>&1 && fail "a run without tests gave totals"

# GoogleTest's files as GoogleTest 1.12 writes them, for the cases below.
printf '%s\n' Outcome.Passes Outcome.Fails Outcome.Skips Some/Param.Runs/0 >"$work/cases"
case_xml() {  # result of Outcome.Fails: failure | completed
  local fails='/>'
  [ "$1" = failure ] && fails='><failure message="t.cpp:4" type=""><![CDATA[t.cpp:4]]></failure></testcase>'
  cat <<XML
<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="4" failures="1" disabled="0" errors="0" time="0" name="AllTests">
  <testsuite name="Outcome" tests="3" failures="1" disabled="0" skipped="1" errors="0" time="0">
    <testcase name="Passes" status="run" result="completed" time="0" classname="Outcome" />
    <testcase name="Fails" status="run" result="completed" time="0" classname="Outcome"$fails
    <testcase name="Skips" status="run" result="skipped" time="0" classname="Outcome"><skipped message="t.cpp:5"/></testcase>
  </testsuite>
  <testsuite name="Some/Param" tests="1" failures="0" disabled="0" skipped="0" errors="0" time="0">
    <testcase name="Runs/0" value_param="1" status="run" result="completed" time="0" classname="Some/Param" />
  </testsuite>
</testsuites>
XML
}
case_xml failure >"$work/all.xml"
case_xml completed >"$work/all-pass.xml"
grep -v 'Runs/0' "$work/all.xml" >"$work/one-missing.xml"
sed 's#</testsuites>#<testsuite name="NonTestSuiteFailure" tests="1" failures="1"><testcase name="" status="run" result="completed" classname=""><failure message="x"/></testcase></testsuite></testsuites>#' \
  "$work/all-pass.xml" >"$work/stray.xml"
echo "<testsuites" >"$work/cut.xml"
# Its output, up to a crash in the parameterised case (Wine ends lines with CR LF).
printf '%s\r\n' '[ RUN      ] Outcome.Passes' '[       OK ] Outcome.Passes (0 ms)' '[ RUN      ] Outcome.Fails' \
  't.cpp:4: Failure' '[  FAILED  ] Outcome.Fails (0 ms)' '[ RUN      ] Outcome.Skips' '[  SKIPPED ] Outcome.Skips (0 ms)' \
  '[ RUN      ] Some/Param.Runs/0' >"$work/crashed.log"
head -n 4 "$work/crashed.log" >"$work/hung.log"
: >"$work/empty.log"

# xml | log | exit status ("-" none) | totals | a line the failures must name ("-" none)
gtest_cases=(
  "all.xml|empty.log|1|2 1 1|Outcome.Fails: failed"
  "all-pass.xml|empty.log|0|3 0 1|-"
  "all-pass.xml|empty.log|1|3 1 1|exit status 1, though no case failed"
  "one-missing.xml|empty.log|1|1 2 1|Some/Param.Runs/0: did not run to its end"
  "stray.xml|empty.log|0|3 1 1|NonTestSuiteFailure.: a failure outside any case"
  "none.xml|crashed.log|3|1 2 1|Some/Param.Runs/0: was running when it ended (the program ended with exit status 3)"
  "cut.xml|hung.log|124|1 3 0|Outcome.Fails: was running when it ended (the program was ended by its time limit)"
  "none.xml|empty.log|-|0 4 0|Outcome.Passes: did not run to its end (the program left no exit status)"
)
for row in "${gtest_cases[@]}"; do
  IFS='|' read -r xml log status want named <<<"$row"
  rm -f "$work/status"
  [ "$status" = - ] || echo "$status" >"$work/status"
  got=$(python3 "$script" --gtest "$work/cases" "$work/$xml" "$work/status" "$work/$log" 2>"$work/named") \
    || fail "[$row]: no totals: $(cat "$work/named")"
  [ "$got" = "$want" ] || fail "[$row]: totals [$got], not [$want]"
  if [ "$named" = - ]; then
    [ ! -s "$work/named" ] || fail "[$row]: named a failure: $(cat "$work/named")"
  else
    grep -qF -- "$named" "$work/named" || fail "[$row]: did not name \"$named\": $(cat "$work/named")"
  fi
done
: >"$work/no-cases"
python3 "$script" --gtest "$work/no-cases" "$work/all.xml" "$work/status" "$work/empty.log" >/dev/null 2>&1 \
  && fail "a program without cases gave totals"

# The split: cases as gtest_discover_tests makes them share their program's process; one with an
# environment of its own, a wildcard filter, a script, or another working folder does not.
guest=$(dirname "$script")/guest32
mkdir -p "$work/split" "$work/other"
cat >"$work/split/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(split NONE)
enable_testing()
function(gtest_case name filter program folder)
  add_test(NAME \${name} COMMAND \${program} --gtest_filter=\${filter} --gtest_also_run_disabled_tests)
  set_tests_properties(\${name} PROPERTIES WORKING_DIRECTORY \${folder} TIMEOUT 300
                       SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
endfunction()
gtest_case(Files.Read Files.Read /bin/true /)
gtest_case(Some/Param.Runs/wide Some/Param.Runs/0 /bin/true /)
gtest_case(Files.Write Files.Write /bin/true /)
gtest_case(Files.Elsewhere Files.Elsewhere /bin/true $work/other)
gtest_case(Files.Locale Files.Locale /bin/true /)
set_tests_properties(Files.Locale PROPERTIES ENVIRONMENT "LANG=ja_JP.UTF-8")
gtest_case(Files.Off Files.Off /bin/true /)
set_tests_properties(Files.Off PROPERTIES DISABLED ON)
gtest_case(Files.Alone Files.Alone /bin/true /)
gtest_case(Windows.Open Windows.Open /bin/false /)
set_tests_properties(Windows.Open PROPERTIES RUN_SERIAL ON)
add_test(NAME Files.All COMMAND /bin/true --gtest_filter=Files.*)
add_test(NAME "Packaging.Row(x86)+1" COMMAND sh -c "exit 0")
set_tests_properties("Packaging.Row(x86)+1" PROPERTIES TIMEOUT 120)
CMAKE
cmake -S "$work/split" -B "$work/split/build" >"$work/split.log" 2>&1 || { cat "$work/split.log"; fail "no split project"; }
ctest --test-dir "$work/split/build" --show-only=json-v1 >"$work/split.json" || fail "no ctest list"
mkdir -p "$work/plan"
printf '# needs a process of its own\nFiles.Alone\n' >"$work/own-process"
python3 "$guest/plan.py" "$work/split.json" "$work/plan" "$work/own-process" || fail "plan.py refused the list"
same() {  # file, expected lines
  local file=$1; shift
  [ "$(cat "$file" 2>/dev/null)" = "$(printf '%s\n' "$@")" ] || fail "$(basename "$file"): [$(cat "$file" 2>/dev/null)], not [$*]"
}
same "$work/plan/true.cases" Files.Read Some/Param.Runs/0 Files.Write
same "$work/plan/true-2.cases" Files.Elsewhere
same "$work/plan/false.cases" Windows.Open
[ "$(cut -f1,2 "$work/plan/programs" | sort)" = "$(printf 'false\t/\ntrue\t/\ntrue-2\t%s' "$work/other")" ] \
  || fail "programs: $(cat "$work/plan/programs")"
left=$(ctest --test-dir "$work/split/build" -N -R "$(cat "$work/plan/ctest.regex")" | sed -n 's/^ *Test *#[0-9]*: //p' | sort)
[ "$left" = "$(printf '%s\n' Files.All Files.Alone Files.Locale 'Packaging.Row(x86)+1')" ] || fail "left to ctest: [$left]"

# The time limits, multiplied where ctest reads them.
python3 "$guest/time-limits.py" 3 "$work/split/build" || fail "time-limits.py failed"
limits=$(ctest --test-dir "$work/split/build" --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    print(test["name"], *[p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"])' | sort)
grep -qx 'Files.Read 900.0' <<<"$limits" && grep -qx 'Packaging.Row(x86)+1 360.0' <<<"$limits" \
  && grep -qx 'Files.All' <<<"$limits" || fail "time limits: [$limits]"
echo "ok: $from_junit, ${#gtest_cases[@]} GoogleTest runs, the split and the time limits"
