#!/usr/bin/env bash
# Builds the program and starts it in a sandbox Wine prefix of its own (build/sandbox/prefix),
# filled with stand-ins for the games by the scripts in tools/sandbox/parts/ (see tools/sandbox/README.md).
# It runs the 32-bit program, the one players get, installed where its setup puts it
# (C:\Program Files (x86)\Pellarine); --arch 64 runs the 64-bit one from C:\Program Files\Pellarine.
# On a machine that cannot execute 32-bit code it says so and runs the 64-bit one.
# Without a display, or with --screenshots, it saves a screenshot of each of the four tabs and of
# the installer window (opened by a click on its button) instead, and says where.
# --dpi N (96 to 480) runs the program at N dots per inch, on a screen as many inches wide as
# 1024x768 at 96; the prefix gets its own setting back afterwards.
#
#   bash tools/start.sh [--arch 32|64] [--until-uru] [--lang CODE] [--dpi N] [--screenshots [DIR]]
#                       [--fresh] [--prefix DIR] [-- program arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

arch=32 until_uru=0 lang=en dpi="" dpi_given=0 screenshots=0 shots="$root/build/sandbox/screenshots" fresh=0
prefix="$root/build/sandbox/prefix"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --arch) arch="$2"; shift ;;
    --until-uru) until_uru=1 ;;
    --lang) lang="$2"; shift ;;
    --dpi) dpi="${2:-}" dpi_given=1; [ $# -lt 2 ] || shift ;;
    --screenshots)
      screenshots=1
      if [ $# -ge 2 ] && [ "${2#-}" = "$2" ]; then shots="$(realpath -m "$2")"; shift; fi ;;
    --fresh) fresh=1 ;;
    --prefix) prefix="$(realpath -m "$2")"; shift ;;
    --) shift; args=("$@"); break ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) args+=("$1") ;;
  esac
  shift
done
[ -f "resources/lang/$lang/Language.ini" ] || { echo "no language file for '$lang'"; exit 1; }
case "$arch" in 32|64) ;; *) echo "--arch takes 32 or 64"; exit 1 ;; esac
if [ "$dpi_given" = 1 ]; then
  [[ "$dpi" =~ ^[0-9]{1,4}$ ]] && dpi=$((10#$dpi)) && [ "$dpi" -ge 96 ] && [ "$dpi" -le 480 ] \
    || { echo "--dpi takes a whole number of dots per inch from 96 to 480, not '$dpi'"; exit 1; }
fi
[ -z "${DISPLAY:-}" ] && screenshots=1

bash tools/setup-machine.sh
. tools/wine-session.sh
wine_pick_loader
if [ "$arch" = 32 ] && why=$(why_no_32bit_wine); then
  echo "!!! The 32-bit program (the one players get) cannot run here: $why."
  echo "!!! Starting the 64-bit program instead; it is built from the same sources."
  arch=64
fi
preset="win$arch"
mkdir -p build/sandbox
echo "Building the $arch-bit pellarine.exe (log: build/sandbox/build.log) ..."
{ cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j2 --target pellarine; } >build/sandbox/build.log 2>&1 \
  || { tail -n 40 build/sandbox/build.log; echo "build failed"; exit 1; }

[ "$fresh" = 1 ] && rm -rf "$prefix"
wine_environment "$prefix"
[ -f "$prefix/system.reg" ] || echo "Creating the sandbox prefix $prefix ..."
wine_prefix_ready

# Windows' fonts by their metric-compatible Liberation twins, so the window looks as it does there.
if ! grep -q '"Courier New"="Liberation Mono"' "$prefix/user.reg" 2>/dev/null; then
  for pair in "Courier New=Liberation Mono" "Arial=Liberation Sans" "Times New Roman=Liberation Serif"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" /f /reg:64 >/dev/null 2>&1 </dev/null
  done
fi

# The program in its own folder, with the chosen language file beside it; the other build's copy
# goes, so only one program is in the sandbox.
program_dir="$prefix/drive_c/Program Files/Pellarine" other_dir="$prefix/drive_c/Program Files (x86)/Pellarine"
[ "$arch" = 32 ] && { t="$program_dir"; program_dir="$other_dir"; other_dir="$t"; }
rm -rf "$other_dir"
mkdir -p "$program_dir"
cp "build/$preset/src/windows/pellarine.exe" "$program_dir/"
cp "resources/lang/$lang/Language.ini" "$program_dir/"

# The parts run before the session, so that what they change about drives is seen when its Wine
# server starts; each gets the prefix as its argument.
export PELLARINE_ROOT="$root" PELLARINE_BUILD="$root/build/$preset" SANDBOX_UNTIL_URU="$until_uru"
echo "Filling the sandbox $prefix ..."
for part in tools/sandbox/parts/*.sh; do
  [ -e "$part" ] || continue
  bash "$part" "$prefix" </dev/null || { echo "sandbox part $part failed"; exit 1; }
done
wineserver -k >/dev/null 2>&1 || true
wineserver -w

# A bigger screen for a bigger window: the same inches as 1024x768 at 96 dots per inch.
[ -n "$dpi" ] && export PELLARINE_SCREEN="$(( (1024 * dpi + 95) / 96 ))x$(( (768 * dpi + 95) / 96 ))"
wine_session_start "$prefix"  # stopped again when this script ends

# The dots per inch for this run only: the prefix's own value (or none) comes back when the
# session stops, however the script ends.
desktop_key='HKCU\Control Panel\Desktop'
before=$({ wine reg query "$desktop_key" /v LogPixels 2>/dev/null </dev/null || true; } | tr -d '\r' | awk '$1 == "LogPixels" {print $3}')
if [ -n "$dpi" ]; then
  if [ -n "$before" ]; then
    wine_session_on_stop "wine reg add '$desktop_key' /v LogPixels /t REG_DWORD /d $((before)) /f >/dev/null 2>&1 </dev/null"
  else
    wine_session_on_stop "wine reg delete '$desktop_key' /v LogPixels /f >/dev/null 2>&1 </dev/null"
  fi
  wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null
fi
run_dpi=${dpi:-$(( ${before:-96} ))}

if [ "$screenshots" = 0 ]; then
  cd "$program_dir"
  wine ./pellarine.exe "${args[@]}"
  exit 0
fi

# One run of the program per tab, chosen by its command-line word, and one more for the installer
# window; each window is photographed and the program ended again (by its process id).
mkdir -p "$shots"
main_window() { { xwininfo -display "$DISPLAY" -name Pellarine 2>/dev/null || true; } | awk '/Window id:/ {print $4}'; }
# The installer window's caption is in the language file (Windows-1252), as a pattern for xdotool.
config_caption=$(grep -a '^config_title=' "resources/lang/$lang/Language.ini" | cut -d= -f2- | tr -d '\r' | iconv -f CP1252 -t UTF-8)
config_pattern="^$(printf '%s' "$config_caption" | sed 's/[][\.*^$(){}?+|]/\\&/g')\$"
config_window() {  # the program's process as Wine numbers it
  xdotool search --all --onlyvisible --pid "$1" --name "$config_pattern" 2>/dev/null | head -n 1 || true
}

pid=""
fail() { echo "$1"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }
wait_for() {  # command that prints the window's id; fails after 30 seconds without one
  local id=""
  for _ in $(seq 300); do id="$("$@")"; [ -n "$id" ] && echo "$id" && return 0; sleep 0.1; done
  return 1
}
# A window that reaches past the screen's edge would be photographed cut off.
check_on_screen() {  # window id, file name
  local x y w h sw sh
  read -r x y w h < <(xwininfo -display "$DISPLAY" -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  read -r sw sh < <(xwininfo -display "$DISPLAY" -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] \
    || fail "$2: the window (${w}x$h at $x,$y) does not fit on the ${sw}x$sh screen"
}
photograph() {  # window id, file name
  # Time to paint; on a busy machine the X server may also refuse a capture for a moment.
  sleep 2
  check_on_screen "$1" "$2"
  for try in 1 2 3 4 5; do
    import -display "$DISPLAY" -window "$1" "$shots/$2" 2>/dev/null && break
    [ "$try" = 5 ] && fail "the screenshot $2 failed"
    sleep 1
  done
  echo "  $shots/$2"
}
end_program() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  for _ in $(seq 100); do [ -z "$(main_window)" ] && break; sleep 0.1; done
}
# Where a control's middle is in the window, in pixels: its place in twips in the client area,
# scaled to the dots per inch, plus the frame and caption (the window is as wide and as high as its
# client area of 6900 twips plus those).
click_point() {  # window id, left, top, width, height (twips, in the client area)
  local size w h d="$run_dpi"
  local client=$(( (6900 * d + 720) / 1440 ))
  size=$(xwininfo -display "$DISPLAY" -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  read -r w h <<<"$size"
  local border=$(( (w - client) / 2 ))
  local top=$(( h - client - border ))
  echo "$(( border + ($2 + $4 / 2) * d / 1440 )) $(( top + ($3 + $5 / 2) * d / 1440 ))"
}

cd "$program_dir"
for tab in "0 welcome" "1 urulang /urulang" "2 myst4lang /myst4lang" "3 myst4journal /myst4journal"; do
  set -- $tab
  wine ./pellarine.exe ${3:-} >/dev/null 2>&1 </dev/null &
  pid=$!
  id=$(wait_for main_window) || fail "the window did not appear (tab $1)"
  photograph "$id" "tab$1-$2.png"
  end_program
done

# The installer window, as a player opens it: a click on "Install languages ..." (cmdConfig), which
# lies on the tab control (at 60,60 twips) at 240,6120 and is 1875x435 twips.
wine ./pellarine.exe /myst4lang >/dev/null 2>&1 </dev/null &
pid=$!
id=$(wait_for main_window) || fail "the window did not appear (tab 2)"
sleep 1
read -r x y <<<"$(click_point "$id" 300 6180 1875 435)"
xdotool mousemove --window "$id" "$x" "$y" click 1
# Wine's process of the program is not the one started here: the main window tells its number.
config=$(wait_for config_window "$(xdotool getwindowpid "$id")") || fail "the installer window \"$config_caption\" did not appear"
photograph "$config" config.png
end_program
echo "Screenshots of the four tabs and the installer window are in $shots"
