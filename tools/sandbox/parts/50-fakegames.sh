#!/usr/bin/env bash
# The stand-in game (tools/fakegame) as Myst IV's "\bin\myst4.exe" and as "uruexplorer.exe" in both
# Uru folders, so the start buttons start something. A started stand-in shows which game and
# language it would be, writes "<exe>.record.txt" beside itself (working folder, show value, the
# games' registry languages, Myst IV's data folder) and closes after a few seconds. To keep Myst IV
# "running" for the installer window: wine 'C:\Games\Myst IV\bin\myst4.exe' --stay
set -euo pipefail
. "$PELLARINE_ROOT/tools/sandbox/lib.sh"

sandbox_build fakegame
game="$PELLARINE_BUILD/tools/fakegame/fakegame.exe"
for target in 'C:\Games\Myst IV\bin\myst4.exe' 'C:\Games\Uru\uruexplorer.exe' 'C:\Games\Uru 2\uruexplorer.exe'; do
  path="$(sandbox_path "$target")"
  mkdir -p "$(dirname "$path")"
  cp "$game" "$path"
done
