#!/usr/bin/env bash
# A DLL planted beside the program is never loaded. Marker DLLs are put into the program's folder
# under the name of every DLL the program imports or loads by name that is not a KnownDLL, Wine is
# told to prefer such native copies for exactly those names, and the program is started and its
# dialogs opened: the open-file dialog, the folder chooser and the installer window. A marker
# that loads leaves "<name>.dll.loaded" beside itself.
#   dll_planting_test.sh PROGRAM.exe LANGUAGE.ini MARKER.dll DIALOG_OPENER.exe
# Needs the Wine session of tools/test.sh (WINEPREFIX, DISPLAY, a running wineserver).
set -uo pipefail

fail() { echo "FAILED: $*"; exit 1; }
program=$1 language=$2 marker=$3 opener=$4
# The manifest's comctl32. UxTheme, which the program loads from System32 at run time, cannot be
# planted here: Wine's own user32 loads it by name while the process starts, before any code of
# the program runs, so a planted copy shows what Wine does, not what the program does.
planted=(comctl32)
folder="$WINEPREFIX/drive_c/PlantedBeside"
myst="$WINEPREFIX/drive_c/PlantedMyst"

rm -rf "$folder" "$myst"
mkdir -p "$folder" "$myst/data/english" "$myst/bin"
cp "$program" "$folder/pellarine.exe"
cp "$language" "$folder/Language.ini"
cp "$opener" "$folder/dialog_opener.exe"
for name in "${planted[@]}"; do cp "$marker" "$folder/$name.dll"; done
: >"$myst/data/english/sound.m4b"; : >"$myst/data/english/data.m4b"
# A Myst IV for the installer window's button (in the 32-bit view, where the game's keys live).
myst_key='HKLM\Software\Ubisoft\Myst IV - Revelation\1'
wine reg add "$myst_key" /v Product_Path /d 'C:\PlantedMyst' /f /reg:32 >/dev/null 2>&1 </dev/null
wine reg add "$myst_key" /v Product_Language /d english /f /reg:32 >/dev/null 2>&1 </dev/null
cleanup() {
  "${PELLARINE_WINE64:-wine}" taskkill /f /im pellarine.exe >/dev/null 2>&1 </dev/null  # left running by a failure
  wine reg delete "$myst_key" /f /reg:32 >/dev/null 2>&1 </dev/null
  rm -rf "$folder" "$myst"
}
trap cleanup EXIT

overrides=$(IFS=,; echo "${planted[*]}")
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}$overrides=n,b"

# The markers work: a program without a manifest that loads comctl32.dll by the standard search
# order from that folder gets the planted one.
timeout 120 wine 'C:\PlantedBeside\dialog_opener.exe' --load comctl32.dll </dev/null
[ -e "$folder/comctl32.dll.loaded" ] || fail "a planted comctl32.dll is not seen at all: the test proves nothing"
rm -f "$folder"/*.loaded

program='C:\PlantedBeside\pellarine.exe'
open() {  # argument caption index what
  echo "$4:"
  # A planted DLL that did load may crash the program into Wine's debugger: bounded all the same.
  timeout 120 wine "$folder/dialog_opener.exe" "$program" "$1" "$2" "$3" </dev/null || fail "the $4 did not open"
}
open /myst4journal "Browse ..." 0 "folder chooser"
open /myst4journal "Browse ..." 1 "open-file dialog"
open /myst4lang "Install languages ..." 0 "installer window"

loaded=$(cd "$folder" && ls -- *.loaded 2>/dev/null | sed 's/\.loaded$//' | tr '\n' ' ')
[ -z "$loaded" ] || fail "pellarine.exe loaded $loaded from its own folder"
echo "no planted DLL was loaded (${planted[*]})"
