#!/usr/bin/env bash
# Uru in C:\Games\Uru, set to German, and a second Uru folder C:\Games\Uru 2 named as the
# alternative folder. With --until-uru the first folder holds the Until Uru uninstaller, which
# marks it as Until Uru (the alternative folder then counts as the full Uru).
set -euo pipefail
. "$PELLARINE_ROOT/tools/sandbox/lib.sh"

uru='C:\Games\Uru'
alternative='C:\Games\Uru 2'
mkdir -p "$(sandbox_path "$uru")" "$(sandbox_path "$alternative")"
marker="$(sandbox_path "$uru")/Unt$(printf '\xc3\xac')l Uru Uninstall.exe"   # "Untìl", i with grave accent
if [ "${SANDBOX_UNTIL_URU:-0}" = 1 ]; then
  printf 'uninstaller' >"$marker"
else
  rm -f "$marker"
fi

sandbox_reg32 'Software\Microsoft\Windows\CurrentVersion\Uninstall\Uru - Ages beyond Myst' InstallLocation "$uru"
sandbox_reg32 'Software\Microsoft\Windows\CurrentVersion\Uninstall\Uru - Ages beyond Myst' Lang de
sandbox_reg32 'Software\Dravik\Pellarine' AlternativeUruDir "$alternative"
