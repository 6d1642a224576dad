#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the sandbox need, when any is missing.
# The release is a 32-bit program, so the i386 architecture is added for 32-bit Wine (wine32),
# which runs it next to the 64-bit one.
#   bash tools/setup-machine.sh [--guest32]
# --guest32 adds what tools/test32-guest.sh needs where the kernel refuses 32-bit code: an emulator
# for a whole x86-64 machine and the tools that make a Debian system for it. Other machines go
# without them.
set -euo pipefail

packages=(cmake make g++ g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
          wine wine64 wine32:i386 fonts-wine xvfb xauth x11-utils xdotool imagemagick fonts-liberation googletest
          clang libclang-rt-14-dev nsis zip unzip python3 locales chromium osslsigncode openssl)
if [ "${1:-}" = --guest32 ]; then
  packages+=(qemu-system-x86 debootstrap e2fsprogs)
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

added_architecture=no
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (for wine32)"
  $sudo dpkg --add-architecture i386
  added_architecture=yes
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "$added_architecture" = yes ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A Japanese locale, so one test run meets an ANSI code page (932) without the letters of ours.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  $sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
