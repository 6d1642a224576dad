#!/usr/bin/env bash
# Builds everything and runs every test: the portable core natively (ASan + UBSan), then the
# Windows builds' tests under Wine, each in a prefix of its own: the 64-bit build and the 32-bit
# build (the release; where the kernel refuses 32-bit code, in an emulated Debian guest:
# tools/test32-guest.sh); last the release, built twice from the last commit, must give the same
# bytes (tools/release.sh --check; skipped while the working tree has changes). Ends with "N passed,
# N failed" (", N skipped" when some could not run here).
set -uo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
bash tools/setup-machine.sh || exit 1
jobs=$(nproc)
logs=build/test-logs
mkdir -p "$logs"

build() {  # preset
  { cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j"$jobs"; } >"$logs/build-$1.log" 2>&1 \
    || { tail -n 60 "$logs/build-$1.log"; echo "build $1 failed"; exit 1; }
}

passed=0 failed=0 skipped=0
# A ctest run's totals, read from its JUnit file (tools/ctest-totals.py); a run that wrote none failed.
count() {  # junit file
  local totals p f s
  if ! totals=$(python3 tools/ctest-totals.py "$1"); then failed=$((failed + 1)); return; fi
  read -r p f s <<<"$totals"
  passed=$((passed + p)); failed=$((failed + f)); skipped=$((skipped + s))
}
total_of() {  # junit file: how many tests it counts
  local p f s; read -r p f s < <(python3 tools/ctest-totals.py "$1" 2>/dev/null) && echo $((p + f + s))
}
# The emulated guest's results (tools/test32-guest.sh): each GoogleTest program ran its cases in
# one process, counted from its XML file against the cases ctest lists (a case without a result
# failed, named), and the other tests ran under ctest, counted from its JUnit file.
count_guest() {  # results folder
  local cases totals p f s ran=no
  for cases in "$1"/*.cases; do
    [ -e "$cases" ] || continue
    ran=yes
    if totals=$(python3 tools/ctest-totals.py --gtest "$cases" "${cases%.cases}".{xml,status,log}); then
      read -r p f s <<<"$totals"
      passed=$((passed + p)); failed=$((failed + f)); skipped=$((skipped + s))
    else
      failed=$((failed + 1))
    fi
  done
  if [ -f "$1/ctest.regex" ]; then ran=yes; count "$1/ctest.xml"; fi
  [ "$ran" = yes ] || { failed=$((failed + 1)); echo "FAILED: the guest ran no test (results: $1)"; }
}

# One build's tests; the text to follow, the JUnit file to count.
run_ctest() {  # build folder, name of the log, ctest options...
  local dir=$1 name=$2; shift 2
  rm -f "$logs/$name.xml"
  ctest --test-dir "$dir" --output-on-failure --output-junit "$PWD/$logs/$name.xml" "$@" 2>&1 \
    | tee "$logs/$name.log" | tail -n 25
  count "$logs/$name.xml"
}

# One Windows build's tests under Wine, in that build's own prefix.
wine_tests() {  # preset
  wine_session_start "$PWD/build/$1/wineprefix"
  run_ctest "build/$1" "wine-$1"
  wine_session_stop
}

echo "== native build and tests"
build native
run_ctest build/native native -j"$jobs"
# Each native test program once more as one process, in shuffled order: no test may rely on what
# another one left behind.
for program in build/native/tests/*_tests; do
  log="$logs/shuffled-$(basename "$program").log"
  if "$program" --gtest_shuffle >"$log" 2>&1; then passed=$((passed + 1)); else failed=$((failed + 1)); tail -n 25 "$log"; fi
done

echo "== fuzzing (each target for a bounded time; a longer run: bash tools/fuzz.sh 3600)"
bash tools/fuzz.sh "${PELLARINE_FUZZ_SECONDS:-30}" 2>&1 | tee "$logs/fuzz.log"
passed=$((passed + $(grep -c '^fuzz .*: ok' "$logs/fuzz.log")))
failed=$((failed + $(grep -c -e '^fuzz .*: FAILED' -e '^fuzz build failed' "$logs/fuzz.log")))

. tools/wine-session.sh

echo "== win64 build and tests under Wine"
build win64
wine_tests win64

echo "== win32 build (the release) and tests under 32-bit Wine"
build win32
# The 32-bit tests are the 64-bit ones built for i686: as many tests, none of them run.
skip_32bit() {  # reason
  local none; none=$(total_of "$logs/wine-win64.xml"); none=${none:-1}
  skipped=$((skipped + none))
  echo "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"
  echo "!!! SKIPPED: the $none tests of the 32-bit build (the release) did not run: $1."
  echo "!!! They are not counted as passed. Run tools/test.sh on a machine that executes 32-bit code,"
  echo "!!! or on one that can install qemu-system-x86 and debootstrap and reach a Debian mirror."
  echo "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"
}
# Under this machine's 32-bit Wine where it has one, else in an emulated guest whose kernel runs
# 32-bit code (in CI too: made afresh it takes about 35 minutes, within a CI run's 90).
# PELLARINE_32BIT_ROUTE=guest takes the guest anyway, =native never takes it.
route=${PELLARINE_32BIT_ROUTE:-auto}
why=$(why_no_32bit_wine) || why=""
if [ -z "$why" ] && [ "$route" != guest ]; then
  wine_tests win32
elif [ "$route" = native ]; then
  skip_32bit "$why (and PELLARINE_32BIT_ROUTE=native keeps them out of an emulated guest)"
else
  why=${why:-PELLARINE_32BIT_ROUTE=guest}
  echo "-- in an emulated Debian guest (tools/test32-guest.sh): $why"
  if ! bash tools/setup-machine.sh --guest32 >"$logs/setup-guest32.log" 2>&1; then
    skip_32bit "$why, and the emulator for a guest could not be installed (log: $logs/setup-guest32.log)"
  else
    bash tools/test32-guest.sh "$logs/guest32" 2>&1 | tee "$logs/guest32.log"
    case ${PIPESTATUS[0]} in
      0) [ -f "$logs/guest32/ctest.log" ] && tail -n 25 "$logs/guest32/ctest.log"; count_guest "$logs/guest32" ;;
      3) skip_32bit "$why, and no emulated guest either: $(tail -n 1 "$logs/guest32.log")" ;;
      *) failed=$((failed + 1)); echo "FAILED: the 32-bit suite in the emulated guest: $(tail -n 1 "$logs/guest32.log")" ;;
    esac
  fi
fi

echo "== the release built twice: the same bytes"
if ! git log -1 --format=%ct >/dev/null 2>&1; then
  skipped=$((skipped + 1))
  echo "!!! SKIPPED: the release is built from a commit, and git cannot read one here (no git checkout)."
elif [ -n "$(git status --porcelain 2>/dev/null)" ]; then
  skipped=$((skipped + 1))
  echo "!!! SKIPPED: the release is built from commits only, and this working tree has changes."
  echo "!!! Commit them and run tools/test.sh (or tools/release.sh --check) again."
elif bash tools/release.sh --check >"$logs/release.log" 2>&1; then
  passed=$((passed + 1)); tail -n 5 "$logs/release.log"
else
  failed=$((failed + 1)); tail -n 20 "$logs/release.log"; echo "FAILED: the release"
fi

echo "(all of it took $(( ($(date +%s) - started) / 60 )) min $(( ($(date +%s) - started) % 60 )) s)"
if [ "$skipped" -gt 0 ]; then
  echo "$passed passed, $failed failed, $skipped skipped"
else
  echo "$passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
