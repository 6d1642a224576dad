#!/usr/bin/env bash
# Start-up benchmark under Wine: pellarine.exe against a minimal one-window program, in one run.
#   bash tools/bench/startup.sh [--arch 32|64] [ROUNDS [OTHER_EXE...]]
# The 64-bit build by default; --arch 32 measures the 32-bit one (the release), which needs a
# machine that executes 32-bit code. OTHER_EXE are further builds of pellarine.exe (for example a
# copy of an earlier one) measured in the same run, each against the same baseline.
set -euo pipefail
cd "$(dirname "$0")/../.."
arch=64
if [ "${1:-}" = --arch ]; then
  arch="${2:?--arch takes 32 or 64}"
  shift 2
fi
case "$arch" in
  32) preset=win32 ;;
  64) preset=win64 ;;
  *) echo "--arch takes 32 or 64, not $arch"; exit 2 ;;
esac
bash tools/setup-machine.sh
{ cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j2 --target pellarine minimal_window startup_bench; } \
  >"build/bench-startup-$preset.log" 2>&1 || { tail -n 40 "build/bench-startup-$preset.log"; echo "build failed"; exit 1; }
. tools/wine-session.sh
if [ "$preset" = win32 ] && why=$(why_no_32bit_wine); then
  echo "!!! SKIPPED: the 32-bit start-up benchmark was built but did not run: $why."
  echo "!!! The emulated guest that runs the 32-bit tests on such a machine does not run it: an"
  echo "!!! emulator's times say nothing about the program's."
  exit 0
fi
wine_session_start "$PWD/build/$preset/wineprefix"
trap wine_session_stop EXIT
exe() { winepath -w "$1" 2>/dev/null; }
others=()
for other in "${@:2}"; do others+=("$(exe "$other")"); done
wine "build/$preset/tools/bench/startup_bench.exe" "$(exe "build/$preset/src/windows/pellarine.exe")" \
  "$(exe "build/$preset/tools/bench/minimal_window.exe")" "${1:-7}" "${others[@]}" </dev/null
