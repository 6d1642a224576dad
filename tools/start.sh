#!/usr/bin/env bash
# Builds the 64-bit program and starts it under Wine in a sandbox prefix of its own
# (build/win64/sandbox), on the current display or, without one, on a private Xvfb.
# Arguments are passed to the program (for example: bash tools/start.sh /myst4journal).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-machine.sh
mkdir -p build
{ cmake --preset win64 >/dev/null && cmake --build --preset win64 -j2 --target pellarine; } >build/start.log 2>&1 \
  || { tail -n 40 build/start.log; echo "build failed"; exit 1; }
# Each sandbox part (stand-in games, DVDs, ...) prepares the prefix before the Wine server starts.
for part in tools/sandbox/parts/*.sh; do
  [ -e "$part" ] && bash "$part" "$PWD/build/win64/sandbox"
done
. tools/wine-session.sh
wine_session_start "$PWD/build/win64/sandbox"
trap wine_session_stop EXIT
cd build/win64/src/windows
wine ./pellarine.exe "$@"
