#!/usr/bin/env bash
# The commands of README.md, run: every block marked `sh` (a Linux shell) or `bat` (a Windows
# command prompt, here Wine's cmd) runs in a scratch Wine prefix, "~/.wine-myst" in a scratch home,
# that holds the sandbox savegame C:\Savegames\Tomahna.m4s, the empty folder C:\Journal and the
# registry values the games' setups write, and what it should have done is checked. A block that needs what a test cannot have (a release
# setup, an installed Pellarine, a person at the window, a build of its own) is named and left out;
# so is one whose program is the other build's. A `text` block is a synopsis; a block of any other
# kind fails, so that no command is left out unnoticed.
#   readme-commands.sh README SANDBOX_SAVEGAME_PART JOURNAL_TOOL SAVEGAME_MAKER [RUNNER]
# RUNNER ("wine") runs the tools when they are Windows programs. With PELLARINE_README_SETUP naming
# the x86 setup (the 32-bit build makes it), the setup and uninstaller blocks run too: Pellarine is
# installed silently first, as the uninstaller's block expects.
set -uo pipefail
readme=$(realpath "$1") savegame_part=$(realpath "$2") tool=$(realpath "$3") maker=$(realpath "$4") runner=${5:-}
command -v wine >/dev/null || { echo "SKIPPED: no wine here, and the README's commands are Wine's"; exit 77; }
work=$(mktemp -d)
home="$work/home" prefix="$work/home/.wine-myst"
failures=0 ran=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The scratch prefix, with its own Wine server; every Wine process's output goes to files, never
# to the pipe ctest reads (Wine's helpers would keep it open).
scratch_wine() { WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" "$@" </dev/null; }
trap 'scratch_wine wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
mkdir -p "$prefix"
export WINEARCH=win64
scratch_wine wineserver -p >/dev/null 2>&1
scratch_wine wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; echo "FAIL: no scratch prefix"; exit 1; }


PELLARINE_SAVEGAME_MAKER="$maker" PELLARINE_SAVEGAME_RUNNER="$runner" bash "$savegame_part" "$prefix" \
  >"$work/savegame.log" 2>&1 || { cat "$work/savegame.log"; echo "FAIL: no sandbox savegame"; exit 1; }

# The values by which Pellarine finds the games, where their setups write them (the 32-bit view);
# the README's reg query lines must find them.
myst_key='HKLM\Software\Ubisoft\Myst IV - Revelation\1'
uru_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Uru - Ages beyond Myst'
scratch_wine wine reg add "$myst_key" /v Product_Path /d 'C:\Games\Myst IV' /reg:32 /f >/dev/null 2>&1 \
  && scratch_wine wine reg add "$uru_key" /v InstallLocation /d 'C:\Games\Uru' /reg:32 /f >/dev/null 2>&1 \
  || { echo "FAIL: the games' registry values could not be written"; exit 1; }

# The journal tool where the README calls it: the Windows one where its setup puts it, the Linux
# one in the build folders of a project folder (the README's own build of it, and the native preset's).
# (The uninstaller's block removes the Windows one with the rest: it is put back before each use.)
place_windows_tool() {
  mkdir -p "$prefix/drive_c/Program Files (x86)/Pellarine"
  cp "$tool" "$prefix/drive_c/Program Files (x86)/Pellarine/pellarine-journal.exe"
}
mkdir -p "$work/project/build/native" "$work/project/build/journal"
if [ -z "$runner" ]; then
  ln -s "$tool" "$work/project/build/native/pellarine-journal"
  ln -s "$tool" "$work/project/build/journal/pellarine-journal"
fi

setup=${PELLARINE_README_SETUP:-}
if [ -n "$setup" ]; then
  version=$(basename "$setup" | sed -E 's/^pellarine-(.*)-setup-x86\.exe$/\1/')
  cp "$setup" "$work/project/"
  (cd "$work/project" && scratch_wine wine "$(basename "$setup")" /S) >"$work/setup.log" 2>&1 \
    || { cat "$work/setup.log"; echo "FAIL: the setup did not install"; exit 1; }
fi

# The blocks: "kind<TAB>line" for each line, and a line "--end--" closing each block.
awk '
  /^```/ { if (inside) { print "--end--\t"; inside = 0 } else { kind = substr($0, 4); if (kind == "") kind = "(none)"; inside = 1 } next }
  inside { print kind "\t" $0 }
' "$readme" >"$work/blocks"

why_not_run() {  # block -> a reason on stdout, nothing when it can run here
  local block=$1
  if grep -qE '(^|[^-])pellarine\.exe' <<<"$block"; then echo "opens the window, which waits for a person"
  elif grep -q 'setup-' <<<"$block" && grep -v -- ' /S' <<<"$block" | grep -q 'setup-'; then
    echo "asks a person its questions"
  elif grep -q 'setup-' <<<"$block" && [ -z "$setup" ]; then echo "needs the x86 setup, which the 32-bit build makes"
  elif grep -q 'uninstall' <<<"$block" && [ -z "$setup" ]; then echo "needs a Pellarine installed by the setup"
  elif grep -qE '(^| )cmake ' <<<"$block"; then echo "is a build of its own"
  elif grep -q 'pellarine-journal\.exe' <<<"$block" && [ -z "$runner" ]; then echo "runs in the Windows builds"
  elif grep -qE 'build/(native|journal)/pellarine-journal' <<<"$block" && [ -n "$runner" ]; then echo "runs in the native build"
  fi
}

run_sh() {  # block
  (cd "$work/project" && HOME="$home" bash -e -c "${1//<version>/${version:-}}") >"$work/out" 2>&1 </dev/null
}
run_bat() {  # block
  local bat="$prefix/drive_c/readme-block.bat" line
  {
    printf '@echo off\r\n'
    while IFS= read -r line; do printf '%s\r\n' "$line" 'if errorlevel 1 exit /b 1'; done <<<"$1"
    printf 'exit /b 0\r\n'
  } >"$bat"
  (cd "$work" && scratch_wine wine cmd /c 'C:\readme-block.bat') >"$work/out" 2>&1
}

# What a block should have done, by the program it runs.
check_effects() {  # kind block
  local block=$2 value jpg txt folder
  if grep -q 'reg add' <<<"$block"; then
    # Written into the 32-bit view, where Pellarine reads it.
    value=$(scratch_wine wine reg query 'HKLM\Software\WOW6432Node\Dravik\Pellarine' /v AlternativeUruDir /reg:64 2>/dev/null)
    grep -qF 'C:\Games\Until Uru' <<<"$value" || fail "$1 block: AlternativeUruDir not in the 32-bit view: $value"
    scratch_wine wine reg delete 'HKLM\Software\Dravik\Pellarine' /reg:32 /f >/dev/null 2>&1
  fi
  if grep -q 'pellarine-journal' <<<"$block"; then
    grep -q 'pages: 12' "$work/out" || fail "$1 block: no 'pages: 12': $(cat "$work/out")"
    for folder in "$prefix/drive_c/Journal" "$home/Journal"; do
      [ -d "$folder" ] && [ -n "$(ls "$folder")" ] || continue
      # Twelve pages, of which two have no text and four no picture: gaps in each series.
      txt=$(ls "$folder" | grep -c '^page[0-9]*\.txt$')
      [ "$txt" -eq 10 ] || fail "$1 block: $txt text files in $folder"
      for jpg in image pic; do
        ls "$folder" | grep -q "^$jpg" || continue
        [ "$(ls "$folder" | grep -c "^$jpg[0-9]*\.jpg$")" -eq 8 ] || fail "$1 block: not 8 $jpg pictures in $folder"
      done
      if grep -q -- '--html' <<<"$block"; then
        [ -s "$folder/journal.html" ] || fail "$1 block: no journal.html in $folder"
      fi
      rm -rf "${folder:?}"/*
    done
  fi
  if grep -q 'uninstall\.exe' <<<"$block"; then
    # Waited for: its exit code echoed, and nothing of Pellarine left.
    tr -d '\r' <"$work/out" | grep -qx '0' || fail "$1 block: no exit code 0 echoed: $(cat "$work/out")"
    [ ! -e "$prefix/drive_c/Program Files (x86)/Pellarine" ] || fail "$1 block: the folder is left: $(ls "$prefix/drive_c/Program Files (x86)/Pellarine")"
    scratch_wine wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellarine' /reg:32 >/dev/null 2>&1 \
      && fail "$1 block: the uninstall entry is left"
  fi
  if grep -q '/D=C:\\Games\\My Tools\\Pellarine' <<<"$block"; then
    [ -f "$prefix/drive_c/Games/My Tools/Pellarine/pellarine.exe" ] || fail "$1 block: nothing installed into C:\Games\My Tools\Pellarine"
  fi
  if grep -q 'reg query' <<<"$block"; then
    # Each line names a value the scratch prefix holds: the output shows it with its data.
    for value in Product_Path InstallLocation; do
      grep -q "/v $value" <<<"$block" || continue
      grep -q "$value.*REG_SZ" "$work/out" || fail "$1 block: $value not found: $(cat "$work/out")"
    done
  fi
  if grep -q "name '\*.m4s'" <<<"$block"; then
    grep -q '/drive_c/Savegames/Tomahna.m4s$' "$work/out" || fail "$1 block: the savegame was not found: $(cat "$work/out")"
  fi
}

run_block() {  # kind block
  local kind=$1 block=$2 why status
  case "$kind" in
    text) return ;;
    sh | bat) ;;
    *) fail "a block of kind '$kind' (mark it sh, bat or text): $(head -n 1 <<<"$block")"; return ;;
  esac
  why=$(why_not_run "$block")
  if [ -n "$why" ]; then
    echo "not run here ($why): $(head -n 1 <<<"$block")"
    return
  fi
  if [ -n "$runner" ] && grep -q 'pellarine-journal\.exe' <<<"$block"; then place_windows_tool; fi
  "run_$kind" "$block"; status=$?
  ran=$((ran + 1))
  echo "ran ($kind): $(head -n 1 <<<"$block")"
  [ $status -eq 0 ] || { fail "$kind block ended with $status: $block"; cat "$work/out"; return; }
  check_effects "$kind" "$block"
}

block="" kind=""
while IFS=$'\t' read -r k line; do
  if [ "$k" = "--end--" ]; then
    run_block "$kind" "${block%$'\n'}"; block="" kind=""; continue
  fi
  kind=$k block+="$line"$'\n'
done <"$work/blocks"
[ -z "$block" ] || fail "a block is not closed: $block"

# Every build runs some of them: the reg lines run everywhere.
[ $ran -ge 2 ] || fail "only $ran blocks ran"
[ $failures -eq 0 ] && echo "readme-commands: $ran blocks ran, all checks passed"
exit $((failures > 0))
