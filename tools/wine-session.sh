# Sourced by the scripts that run Windows programs: a private Wine prefix, a display, and a
# running wineserver whose helper processes do not hold the caller's output open.
#   wine_session_start PREFIX   then   wine_session_stop
# wine_session_start takes the shell's EXIT, INT and TERM traps until wine_session_stop.
# PELLARINE_SCREEN=WIDTHxHEIGHT sizes the session's own Xvfb screen (default 2048x1536: both
# windows fit whole at 192 DPI, where the tests also lay them out and photograph their pictures).
# wine_session_on_stop COMMAND: run by wine_session_stop before the server ends (also on Ctrl-C or
# a kill), to undo a change a script made to the prefix for one session.
# Scripts that only prepare a prefix: wine_environment PREFIX, then wine_prefix_ready.

PELLARINE_WINE_TOOLS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Succeeds when this machine executes 32-bit x86 code: a tiny static i386 program is built and
# run. Some kernels have the IA-32 emulation switched off ("Exec format error"). The answer is
# kept for the rest of the shell.
machine_runs_32bit() {
  if [ -z "${PELLARINE_RUNS_32BIT:-}" ]; then
    local dir; dir=$(mktemp -d "$PELLARINE_WINE_TOOLS/../build/.probe32.XXXXXX" 2>/dev/null || mktemp -d)
    printf '.globl _start\n_start:\n  movl $1, %%eax\n  xorl %%ebx, %%ebx\n  int $0x80\n' >"$dir/exit.s"
    PELLARINE_RUNS_32BIT=no
    if as --32 -o "$dir/exit.o" "$dir/exit.s" 2>/dev/null && ld -m elf_i386 -o "$dir/exit" "$dir/exit.o" 2>/dev/null \
       && "$dir/exit" 2>/dev/null; then
      PELLARINE_RUNS_32BIT=yes
      # Run by an emulator (qemu-i386 through binfmt_misc) is not run by the machine: Wine's 32-bit
      # loader then takes minutes for each program, and no longer starts 64-bit ones.
      grep -qs '^interpreter .*qemu-i386' /proc/sys/fs/binfmt_misc/* && PELLARINE_RUNS_32BIT=no
    fi
    rm -rf "$dir"
    export PELLARINE_RUNS_32BIT
  fi
  [ "$PELLARINE_RUNS_32BIT" = yes ]
}

# Why 32-bit Windows programs cannot run here, or nothing (and failure) when they can.
why_no_32bit_wine() {
  if ! machine_runs_32bit; then
    echo "this machine cannot execute 32-bit code (the kernel's IA-32 emulation is off: a static i386 program fails with 'Exec format error', or only an emulator registered in binfmt_misc runs it)"
  elif [ ! -x /usr/lib/wine/wine ]; then
    echo "32-bit Wine is not installed (wine32:i386; bash tools/setup-machine.sh installs it)"
  else
    return 1
  fi
}

# Debian's "wine" starts the 32-bit loader whenever wine32 is installed, and that loader cannot
# start on a machine that does not execute 32-bit code: then "wine" (and wineboot, which calls
# wine-stable) is the 64-bit loader alone, which runs every 64-bit program.
wine_pick_loader() {
  if [ -x /usr/lib/wine/wine ] && [ -x /usr/lib/wine/wine64 ] && ! machine_runs_32bit; then
    case ":$PATH:" in
      *":$PELLARINE_WINE_TOOLS/wine64-only:"*) ;;
      *) export PATH="$PELLARINE_WINE_TOOLS/wine64-only:$PATH" ;;
    esac
  fi
}

# The environment every Wine call of these scripts runs in, for the prefix PREFIX.
wine_environment() {  # prefix
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko install prompts
  export LANG=C.UTF-8                          # ANSI code page 1252
  export WINEARCH=win64
}

# Makes the prefix of wine_environment when it is not there yet, and waits until Wine is done.
wine_prefix_ready() {
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 </dev/null
  wineserver -w
}

wine_session_start() {
  # Ctrl-C, a kill or the script's end stops the session: no Xvfb or wineserver is left behind.
  # Stopping the session takes these back.
  trap wine_session_stop EXIT
  trap 'wine_session_stop; trap - INT; kill -INT $$' INT
  trap 'wine_session_stop; trap - TERM; kill -TERM $$' TERM
  wine_pick_loader
  # Wine's 64-bit system tools. With wine32 installed, "wine taskkill" is the 32-bit taskkill, which
  # does not see 64-bit processes in a WoW64 prefix; the 64-bit one sees and ends both widths.
  PELLARINE_WINE64=wine
  [ -x /usr/lib/wine/wine64 ] && PELLARINE_WINE64=/usr/lib/wine/wine64
  export PELLARINE_WINE64
  wine_environment "$1"
  PELLARINE_XVFB_PID=""
  if [ -z "${DISPLAY:-}" ]; then
    local n=91
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "${PELLARINE_SCREEN:-2048x1536}x24" -nolisten tcp >/dev/null 2>&1 </dev/null &
    PELLARINE_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
  wine_prefix_ready
  # Drive p: is a second drive, for starting games from another drive than the program's. Made
  # before the server starts, so GetLogicalDrives lists it too.
  mkdir -p "$WINEPREFIX/drive_p"
  [ -e "$WINEPREFIX/dosdevices/p:" ] || ln -s ../drive_p "$WINEPREFIX/dosdevices/p:"
  # Drives r:, s: and t: are empty folders that the installer tests put stand-in DVDs into.
  for drive in r s t; do
    mkdir -p "$WINEPREFIX/drive_$drive"
    [ -e "$WINEPREFIX/dosdevices/$drive:" ] || ln -s "../drive_$drive" "$WINEPREFIX/dosdevices/$drive:"
  done
  # Wine draws the caption buttons in Marlett. Debian's Wine 8 does not load the copy that
  # fonts-wine puts into its data folder, so a caption's close button would show a plain "r";
  # a copy in the prefix's font folder is found.
  local marlett=/usr/share/wine/fonts/marlett.ttf fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -f "$marlett" ] && [ ! -e "$fonts/marlett.ttf" ]; then mkdir -p "$fonts" && cp "$marlett" "$fonts/"; fi
  wineserver -p >/dev/null 2>&1 </dev/null
  wine wineboot >/dev/null 2>&1 </dev/null
  # On our own Xvfb there is no window manager, and Wine waits two seconds for one each time a
  # managed window (a message box, for one) goes away. Unmanaged windows close at once.
  local x11='HKCU\Software\Wine\X11 Driver' unmanaged=no
  grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null && unmanaged=yes
  if [ -n "$PELLARINE_XVFB_PID" ] && [ "$unmanaged" = no ]; then
    wine reg add "$x11" /v Managed /d N /f /reg:64 >/dev/null 2>&1 </dev/null
  elif [ -z "$PELLARINE_XVFB_PID" ] && [ "$unmanaged" = yes ]; then
    wine reg delete "$x11" /v Managed /f /reg:64 >/dev/null 2>&1 </dev/null
  fi
}

PELLARINE_SESSION_UNDO=()
wine_session_on_stop() { PELLARINE_SESSION_UNDO+=("$1"); }

wine_session_stop() {
  trap - EXIT INT TERM
  # The newest change is undone first; one that fails does not keep the others from running.
  local i
  for ((i = ${#PELLARINE_SESSION_UNDO[@]} - 1; i >= 0; i--)); do eval "${PELLARINE_SESSION_UNDO[i]}" || true; done
  PELLARINE_SESSION_UNDO=()
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${PELLARINE_XVFB_PID:-}" ]; then
    kill "$PELLARINE_XVFB_PID" 2>/dev/null || true
    wait "$PELLARINE_XVFB_PID" 2>/dev/null || true
    PELLARINE_XVFB_PID=""
    unset DISPLAY
  fi
}
