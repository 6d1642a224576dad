#!/usr/bin/env bash
# Start-up benchmark under Wine: pellarine.exe against a minimal one-window program, in one run.
#   bash tools/bench/startup.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/setup-machine.sh
{ cmake --preset win64 >/dev/null && cmake --build --preset win64 -j2 --target pellarine minimal_window startup_bench; } \
  >build/bench-startup.log 2>&1 || { tail -n 40 build/bench-startup.log; echo "build failed"; exit 1; }
. tools/wine-session.sh
wine_session_start "$PWD/build/win64/wineprefix"
trap wine_session_stop EXIT
exe() { winepath -w "$1" 2>/dev/null; }
wine build/win64/tools/bench/startup_bench.exe "$(exe build/win64/src/windows/pellarine.exe)" \
  "$(exe build/win64/tools/bench/minimal_window.exe)" "${1:-7}"
