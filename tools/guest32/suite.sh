#!/usr/bin/env bash
# Runs a Windows build's ctest suite with few Wine starts, for a machine where each start is slow
# (an emulated one): each GoogleTest program runs its cases that need nothing of their own in one
# process (tools/guest32/plan.py says which; tools/guest32/own-process names the cases that need a
# process of their own), every other test runs under ctest. Run it inside a Wine session
# (tools/wine-session.sh).
#   suite.sh BUILD RESULTS [TESTS]
# TESTS, a regular expression, keeps only the tests it matches (ctest -R). Leaves in RESULTS what
# is counted afterwards: per program <program>.cases, .xml, .status and .log (tools/ctest-totals.py
# --gtest), and for the other tests ctest.xml and ctest.log (none when there are no others).
# PELLARINE_PROGRAM_MINUTES bounds each program's one process (default 45): a program still
# running then is ended, and the cases it did not finish count as failed.
set -uo pipefail
build=$1 tests=${3:-}
mkdir -p "$2" && results=$(cd "$2" && pwd) || exit 1
tools=$(cd "$(dirname "$0")" && pwd)
note() { echo "@@ $*"; }

ctest --test-dir "$build" --show-only=json-v1 ${tests:+-R "$tests"} >"$results/tests.json" 2>"$results/plan.log" \
  && python3 "$tools/plan.py" "$results/tests.json" "$results" "$tools/own-process" 2>>"$results/plan.log" \
  || { note "the suite could not be listed: $(tail -n 5 "$results/plan.log")"; exit 1; }

run_program() {  # name, working folder, command (shell-quoted)
  local name=$1 folder=$2 argv xml started status
  eval "argv=($3)"
  xml="$results/$name.xml"
  # A Windows program run by Wine reads the path as one on drive Z:, the root of the machine.
  [[ $(basename "${argv[0]}") == wine* ]] && xml="Z:$xml"
  started=$(date +%s)
  (cd "$folder" && exec timeout -k 60 "$((${PELLARINE_PROGRAM_MINUTES:-45} * 60))" "${argv[@]}" \
     --gtest_filter="$(paste -sd: "$results/$name.cases")" --gtest_output="xml:$xml") \
    >"$results/$name.log" 2>&1 </dev/null
  status=$?
  echo "$status" >"$results/$name.status"
  note "$name: $(wc -l <"$results/$name.cases") cases in one process, $(($(date +%s) - started)) s, exit status $status"
  [ "$status" -eq 0 ] || tail -n 15 "$results/$name.log" | sed 's/^/@@   /'
}

while IFS=$'\t' read -r name folder command; do
  run_program "$name" "$folder" "$command"
done <"$results/programs"

if [ -f "$results/ctest.regex" ]; then
  started=$(date +%s)
  ctest --test-dir "$build" --output-on-failure --output-junit "$results/ctest.xml" -R "$(cat "$results/ctest.regex")" \
    2>&1 | tee "$results/ctest.log"
  note "the other tests under ctest: $(($(date +%s) - started)) s"
fi
exit 0
