#!/usr/bin/env bash
# Installs, starts and removes Pellarine under Wine, as a player would.
#   packaging_test.sh setup SETUP.exe SOURCE_DIR 32|64 VERSION   silent install (German), checks, silent uninstall;
#                                                         32 or 64: the registry view the setup writes
#   packaging_test.sh portable ARCHIVE.zip                unpack the archive and start the program
# Needs the Wine session of tools/test.sh (WINEPREFIX, DISPLAY, a running wineserver).
set -uo pipefail

fail() { echo "FAILED: $*"; exit 1; }
drive_c="$WINEPREFIX/drive_c"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellarine'
registry_view=64  # the x86 setup registers itself in the 32-bit view, as on 64-bit Windows

window_titles() { xwininfo -root -tree 2>/dev/null | grep -o '"[^"]*"' || true; }

# Starts the program, waits for its main window, and ends it again.
expect_main_window() {  # windows-path-of-exe
  wine "$1" >/dev/null 2>&1 </dev/null &
  local pid=$! found=""
  for _ in $(seq 100); do
    if window_titles | grep -qx '"Pellarine"'; then found=yes; break; fi
    window_titles | grep -q 'Important files missing' && break
    sleep 0.2
  done
  local titles; titles=$(window_titles)
  wine taskkill /f /im pellarine.exe >/dev/null 2>&1 || true
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  [ -n "$found" ] || fail "no main window of $1 appeared (windows: $(tr '\n' ' ' <<<"$titles"))"
}

reg_value() {  # name
  wine reg query "$uninstall_key" /v "$1" "/reg:$registry_view" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

test_setup() {
  local setup=$1 source_dir=$2 target="$drive_c/PellarineTest"
  rm -rf "$target"
  # NSIS reads the folder from a /D= that must be the last argument, unquoted.
  wine "$setup" /S /LANG=de '/D=C:\PellarineTest' >/dev/null 2>&1 </dev/null || fail "setup exited with an error"
  for f in pellarine.exe Language.ini uninstall.exe; do
    [ -f "$target/$f" ] || fail "setup did not install $f"
  done
  cmp -s "$target/Language.ini" "$source_dir/resources/lang/de/Language.ini" || fail "Language.ini is not the German file"
  [ "$(reg_value DisplayVersion)" = "$version" ] || fail "uninstall entry without DisplayVersion $version"
  [ "$(reg_value DisplayName)" = "Pellarine" ] || fail "uninstall entry without DisplayName"
  reg_value DisplayIcon | grep -qi 'pellarine.exe' || fail "uninstall entry without icon"
  ls "$drive_c"/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Pellarine/Pellarine.lnk >/dev/null 2>&1 \
    || fail "no Start-menu shortcut"

  expect_main_window 'C:\PellarineTest\pellarine.exe'

  # The uninstaller copies itself away and returns at once; wait for it to finish.
  wine 'C:\PellarineTest\uninstall.exe' /S >/dev/null 2>&1 </dev/null
  for _ in $(seq 150); do [ -e "$target" ] || break; sleep 0.2; done
  [ ! -e "$target" ] || fail "uninstall left $(ls -A "$target" | tr '\n' ' ') behind"
  [ -z "$(reg_value DisplayName)" ] || fail "uninstall left its registry entry"
  [ ! -e "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pellarine" ] || fail "uninstall left the shortcuts"
  echo "setup installs, starts and uninstalls cleanly"
}

test_portable() {
  local archive=$1 target="$drive_c/PellarinePortable"
  rm -rf "$target"; mkdir -p "$target"
  unzip -q "$archive" -d "$target" || fail "the archive does not unpack"
  for f in pellarine.exe Language.ini Language.de.ini Language.fr.ini ReadMe.txt; do
    [ -f "$target/Pellarine/$f" ] || fail "the archive lacks $f"
  done
  expect_main_window 'C:\PellarinePortable\Pellarine\pellarine.exe'
  rm -rf "$target"
  echo "the portable archive unpacks and starts"
}

case "${1:-}" in
  setup) registry_view=$4; version=$5; test_setup "$2" "$3" ;;
  portable) test_portable "$2" ;;
  *) fail "usage: $0 setup SETUP.exe SOURCE_DIR 32|64 | portable ARCHIVE.zip" ;;
esac
