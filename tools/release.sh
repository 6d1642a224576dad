#!/usr/bin/env bash
# Builds the release: the 32-bit and 64-bit setup programs and the portable archive, into dist/,
# and prints their sizes and SHA-256 sums.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-machine.sh
for preset in win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" --target packages >/dev/null
done
rm -rf dist && mkdir -p dist
cp build/win32/pellarine-*-setup-x86.exe build/win32/pellarine-*-portable-x86.zip \
   build/win64/pellarine-*-setup-x64.exe dist/
cd dist
for f in *; do printf '%10d  %s\n' "$(stat -c %s "$f")" "$f"; done
sha256sum -- *
