#!/usr/bin/env bash
# Builds everything and runs every test: the portable core natively (ASan + UBSan), the Windows
# build's tests under Wine, and a build of the 32-bit release. Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-machine.sh || exit 1
jobs=$(nproc)
logs=build/test-logs
mkdir -p "$logs"

build() {  # preset
  { cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j"$jobs"; } >"$logs/build-$1.log" 2>&1 \
    || { tail -n 60 "$logs/build-$1.log"; echo "build $1 failed"; exit 1; }
}

passed=0 failed=0 skipped=0
count() {  # ctest log
  local line total fails skips
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  fails=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  skips=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$1" || true)
  passed=$((passed + total - fails - skips)); failed=$((failed + fails)); skipped=$((skipped + skips))
}

echo "== native build and tests"
build native
ctest --test-dir build/native -j"$jobs" --output-on-failure 2>&1 | tee "$logs/native.log" | tail -n 25
count "$logs/native.log"

echo "== 32-bit release build"
build win32

echo "== win64 build and tests under Wine"
build win64
. tools/wine-session.sh
wine_session_start "$PWD/build/win64/wineprefix"
ctest --test-dir build/win64 --output-on-failure 2>&1 | tee "$logs/wine.log" | tail -n 25
wine_session_stop
count "$logs/wine.log"

[ "$skipped" -eq 0 ] || echo "$skipped skipped (not counted as passed)"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
