#!/usr/bin/env bash
# tools/ctest-totals.py against ctest itself: a small project with one test of each outcome ctest
# knows is run, and the totals read from its JUnit file must be those of ctest's own summary
# (a test ctest cannot start failed, only one that skipped itself by its exit code or its output
# skipped, a disabled one not counted).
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
echo "ok: $from_junit"
