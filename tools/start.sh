#!/usr/bin/env bash
# Builds the program and starts it in a sandbox Wine prefix of its own (build/sandbox/prefix),
# filled with stand-ins for the games by the scripts in tools/sandbox/parts/ (see tools/sandbox/README.md).
# It runs the 32-bit program, the one players get, installed where its setup puts it
# (C:\Program Files (x86)\Pellarine); --arch 64 runs the 64-bit one from C:\Program Files\Pellarine.
# On a machine that cannot execute 32-bit code it says so and runs the 64-bit one.
# Without a display, or with --screenshots, it saves a screenshot of each of the four tabs instead
# and says where.
#
#   bash tools/start.sh [--arch 32|64] [--until-uru] [--lang CODE] [--screenshots [DIR]]
#                       [--fresh] [--prefix DIR] [-- program arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

arch=32 until_uru=0 lang=en screenshots=0 shots="$root/build/sandbox/screenshots" fresh=0
prefix="$root/build/sandbox/prefix"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --arch) arch="$2"; shift ;;
    --until-uru) until_uru=1 ;;
    --lang) lang="$2"; shift ;;
    --screenshots)
      screenshots=1
      if [ $# -ge 2 ] && [ "${2#-}" = "$2" ]; then shots="$(realpath -m "$2")"; shift; fi ;;
    --fresh) fresh=1 ;;
    --prefix) prefix="$(realpath -m "$2")"; shift ;;
    --) shift; args=("$@"); break ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) args+=("$1") ;;
  esac
  shift
done
[ -f "resources/lang/$lang/Language.ini" ] || { echo "no language file for '$lang'"; exit 1; }
case "$arch" in 32|64) ;; *) echo "--arch takes 32 or 64"; exit 1 ;; esac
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

wine_session_start "$prefix"  # stopped again when this script ends

if [ "$screenshots" = 0 ]; then
  cd "$program_dir"
  wine ./pellarine.exe "${args[@]}"
  exit 0
fi

# One run of the program per tab, chosen by its command-line word; each window is photographed
# and the program ended again (by its process id).
mkdir -p "$shots"
window_id() { { xwininfo -display "$DISPLAY" -name Pellarine 2>/dev/null || true; } | awk '/Window id:/ {print $4}'; }
cd "$program_dir"
for tab in "0 welcome" "1 urulang /urulang" "2 myst4lang /myst4lang" "3 myst4journal /myst4journal"; do
  set -- $tab
  name="tab$1-$2.png"
  wine ./pellarine.exe ${3:-} >/dev/null 2>&1 </dev/null &
  pid=$!
  id=""
  for _ in $(seq 300); do id="$(window_id)"; [ -n "$id" ] && break; sleep 0.1; done
  if [ -z "$id" ]; then echo "the window did not appear (tab $1)"; kill "$pid" 2>/dev/null; exit 1; fi
  # Time to paint; on a busy machine the X server may also refuse a capture for a moment.
  sleep 2
  for try in 1 2 3 4 5; do
    import -display "$DISPLAY" -window "$id" "$shots/$name" 2>/dev/null && break
    [ "$try" = 5 ] && { echo "the screenshot of tab $1 failed"; kill "$pid" 2>/dev/null; exit 1; }
    sleep 1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for _ in $(seq 100); do [ -z "$(window_id)" ] && break; sleep 0.1; done
  echo "  $shots/$name"
done
echo "Screenshots of the four tabs are in $shots"
