#!/usr/bin/env bash
# Sandbox part: a Myst IV savegame whose journal holds a dozen pages of our own text and sketches
# (JPEG pictures drawn here with ImageMagick), and an empty folder to extract them into:
# C:\Savegames\Tomahna.m4s and C:\Journal. Made anew each time; the folder is left as it is.
#   40-savegame.sh PREFIX
set -euo pipefail
drive_c="$1/drive_c"
root="${PELLARINE_ROOT:-$(cd "$(dirname "$0")/../../.." && pwd)}"
# PELLARINE_SAVEGAME_MAKER names another maker (a test's own build); PELLARINE_SAVEGAME_RUNNER runs
# it (wine, for a Windows build of it).
maker="${PELLARINE_SAVEGAME_MAKER:-$root/build/native/pellarine-savegame-maker}"
runner="${PELLARINE_SAVEGAME_RUNNER:-}"
if [ -z "${PELLARINE_SAVEGAME_MAKER:-}" ] && [ ! -x "$maker" ]; then
  (cd "$root" && cmake --preset native >/dev/null && cmake --build build/native -j2 --target pellarine-savegame-maker >/dev/null)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

page() {  # number, text (UTF-8, "-" for none)
  if [ "$2" = "-" ]; then echo - ; else printf '%s' "$2" >"$work/page$1.txt"; echo "$work/page$1.txt"; fi
}
sketch() {  # number, caption, colours
  convert -seed "$1" -size 480x360 "plasma:$3" -blur 0x2 \
    -fill '#2b1d0e' -undercolor '#f3ead8' -font Liberation-Serif -pointsize 26 -gravity south -annotate +0+18 "$2" \
    -quality 85 "$work/sketch$1.jpg"
  echo "$work/sketch$1.jpg"
}

args=()
add() { args+=(--page "$1" "$2"); }

add "$(page 1 "Day one at Tomahna.
The pods creak in the wind above the canyon, and the house smells of resin and lamp oil. I am to wait here until the family returns.")" \
    "$(sketch 1 "The house above the canyon" "wheat-sienna")"
add "$(page 2 "The desk in the study is covered in notes. Most are about water pressure, a few about the weather.
Someone underlined one word three times: \"patience\".")" -
add - "$(sketch 3 "Pod lift, sketched from below" "tan-saddlebrown")"
add "$(page 4 "A note in the margin, in a careful hand: \"Die Brücke hält – noch.\"
I copied it here without understanding it. Whoever wrote it liked dashes — and the word \"noch\".")" \
    "$(sketch 4 "Rope bridge" "khaki-peru")"
add "$(page 5 "Price list found in a drawer: lamp oil 4 €, rope 12 €, a good lens 30 €.
Odd currency for a place this far from anywhere.")" -
add "$(page 6 "The lake is perfectly still tonight.
Fireflies — or something like them — drift over the water in slow spirals.
I counted forty before I lost track.")" \
    "$(sketch 6 "Night over the lake" "midnightblue-darkslateblue")"
add "$(page 7 "Crossed to the island at low tide. The stones are warm even after sunset; the air tastes of iron.
On the rocks someone scratched the letters α and ω, nothing else.")" \
    "$(sketch 7 "Warm stones" "darkolivegreen-goldenrod")"
add "$(page 8 "Notes on the music box:
1. Five cylinders, each a different length.
2. The third is cracked.
3. Wound fully, it plays for exactly one minute and forty seconds.")" -
add - "$(sketch 9 "The music box, lid open" "rosybrown-maroon")"
add "$(page 10 "Fête tonight in the village below; I heard it all the way up here. Café-au-lait skies at dusk, then rain.")" \
    "$(sketch 10 "Rain over the village" "lightsteelblue-slategray")"
add "$(page 11 "The lamps went out at midnight, one after another, from the far end of the walkway towards me.
I did not move until the last one was dark.")" \
    "$(sketch 11 "The walkway, before dark" "darkgoldenrod-black")"
add "$(page 12 "Last page of this book. I will start a new one tomorrow.
If you find this, leave it on the desk where it was.")" -

mkdir -p "$drive_c/Savegames" "$drive_c/Journal"
(cd "$work" && $runner "$maker" --lengths 9,812,64,2048,5 "${args[@]}" "$drive_c/Savegames/Tomahna.m4s" >/dev/null)
echo "savegame: $drive_c/Savegames/Tomahna.m4s (12 pages), extract into $drive_c/Journal"
