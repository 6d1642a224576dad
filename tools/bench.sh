#!/usr/bin/env bash
# Builds the benchmark without sanitizers into build/bench and runs it. Needs about 2.5 GB of free
# space in the work folder (default: the system's temp folder; pass another as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DPELLARINE_TESTS=OFF \
      -DPELLARINE_SANITIZE=OFF >/dev/null
cmake --build build/bench -j2 --target pellarine-bench >/dev/null
build/bench/tools/bench/pellarine-bench "$@"
