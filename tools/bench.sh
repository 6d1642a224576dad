#!/usr/bin/env bash
# Measures the journal extraction against writing the same files from memory, natively (a build
# without sanitizers in build/bench) and in the Windows builds under Wine, the 32-bit one (the
# release) and the 64-bit one; in the Windows builds also the installer's chunked copy against
# CopyFileW. Each figure is a ratio against a baseline measured in the same program and run.
# The native run needs about 2.5 GB of free space in its work folder (default: the system's temp
# folder; pass another as $1).
#   bash tools/bench.sh [FOLDER]        PELLARINE_BENCH_COPY_MIB sets the copy's size (default 512)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-machine.sh
echo "== native"
cmake --preset bench >/dev/null
cmake --build --preset bench -j2 --target pellarine-bench >/dev/null
build/bench/tools/bench/pellarine-bench "$@"

. tools/wine-session.sh
for preset in win32 win64; do
  echo "== $preset under Wine"
  if [ "$preset" = win32 ] && why=$(why_no_32bit_wine); then
    echo "!!! SKIPPED: the 32-bit benchmarks did not run: $why."
    echo "!!! The emulated guest that runs the 32-bit tests on such a machine does not run them: an"
    echo "!!! emulator's times say nothing about the program's."
    continue
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j2 --target pellarine-bench installer_bench >/dev/null
  wine_session_start "$PWD/build/$preset/wineprefix"
  wine "build/$preset/tools/bench/pellarine-bench.exe" </dev/null
  wine "build/$preset/tools/bench/installer_bench.exe" "" "${PELLARINE_BENCH_COPY_MIB:-512}" </dev/null
  wine_session_stop
done
