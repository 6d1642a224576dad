#!/usr/bin/env bash
# Myst IV: Revelation in C:\Games\Myst IV, set to English, with its language folders in every state:
#   German   enabled, both files          Italian  enabled, both files
#   English  disabled, both files         Dutch    disabled, both files
#   French   enabled, one file only       Spanish  absent
# so the Myst IV page shows four languages to choose and two greyed out.
set -euo pipefail
. "$PELLARINE_ROOT/tools/sandbox/lib.sh"

myst='C:\Games\Myst IV'
data="$(sandbox_path "$myst")/data"
rm -rf "$data"
for folder in german xenglish italian xdutch; do
  sandbox_file "$myst\\data\\$folder\\sound.m4b" "sound"
  sandbox_file "$myst\\data\\$folder\\data.m4b" "data"
done
sandbox_file "$myst\\data\\french\\sound.m4b" "sound"
mkdir -p "$(sandbox_path "$myst")/bin"

sandbox_reg32 'Software\Ubisoft\Myst IV - Revelation\1' Product_Path "$myst"
sandbox_reg32 'Software\Ubisoft\Myst IV - Revelation\1' Product_Language english
