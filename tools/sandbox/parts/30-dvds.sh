#!/usr/bin/env bash
# Two stand-in Myst IV DVDs for a sandbox Wine prefix: folders in the layout of the game's discs,
# every language, files of a few megabytes so the installer's bar is seen to move, mapped to the CD
# drives e: (DVD 1, the sound files) and f: (DVD 2, the data files).
#
#   bash tools/sandbox/parts/30-dvds.sh PREFIX        run while no Wine session uses PREFIX
#
# Drive letters are read when the Wine server starts, so run this before starting the program.
set -euo pipefail
prefix="$1"
# Every Myst IV language the program knows: the long names of its table's rows.
rows="$(dirname "${BASH_SOURCE[0]}")/../../../src/core/MystLanguages.def"
mapfile -t languages < <(sed -n 's/^PELLARINE_MYST_LANGUAGE([0-9]*, *[a-z]*, *\([a-z]*\),.*/\1/p' "$rows")
[ "${#languages[@]}" -gt 0 ] || { echo "no languages in $rows" >&2; exit 1; }
megabytes=4  # plus half a megabyte: a first short chunk, then whole ones

make_disc() {  # folder, file name
  local folder="$1" name="$2" lang file
  for lang in "${languages[@]}"; do
    file="$folder/common/data/$lang/$name"
    [ -f "$file" ] && continue
    mkdir -p "$(dirname "$file")"
    # Readable filler that names the language and the disc, so a copy can be told apart.
    { printf 'Pellarine stand-in %s for %s\n' "$name" "$lang"
      head -c $(( (megabytes * 1024 + 512) * 1024 )) /dev/urandom; } >"$file"
  done
}

. "$(dirname "$0")/../../wine-session.sh"
wine_environment "$prefix"
wine_prefix_ready
make_disc "$prefix/dvd_myst4_1" sound.m4b
make_disc "$prefix/dvd_myst4_2" data.m4b
[ -e "$prefix/dosdevices/e:" ] || ln -s ../dvd_myst4_1 "$prefix/dosdevices/e:"
[ -e "$prefix/dosdevices/f:" ] || ln -s ../dvd_myst4_2 "$prefix/dosdevices/f:"
if ! grep -q '^"e:"="cdrom"' "$prefix/system.reg"; then
  for drive in e: f:; do
    wine reg add 'HKLM\Software\Wine\Drives' /v "$drive" /d cdrom /f /reg:64 >/dev/null 2>&1 </dev/null
  done
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
fi
echo "Myst IV DVD 1 in e: ($prefix/dvd_myst4_1), DVD 2 in f: ($prefix/dvd_myst4_2)"
