# Sourced by the scripts that run Windows programs: a private Wine prefix, a display, and a
# running wineserver whose helper processes do not hold the caller's output open.
#   wine_session_start PREFIX   then   wine_session_stop

wine_session_start() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko install prompts
  export LANG=C.UTF-8                          # ANSI code page 1252
  export WINEARCH=win64
  PELLARINE_XVFB_PID=""
  if [ -z "${DISPLAY:-}" ]; then
    local n=91
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    PELLARINE_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 </dev/null
    wineserver -w
  fi
  # Drive p: is a second drive, for starting games from another drive than the program's. Made
  # before the server starts, so GetLogicalDrives lists it too.
  mkdir -p "$WINEPREFIX/drive_p"
  [ -e "$WINEPREFIX/dosdevices/p:" ] || ln -s ../drive_p "$WINEPREFIX/dosdevices/p:"
  # Drives r:, s: and t: are empty folders that the installer tests put stand-in DVDs into.
  for drive in r s t; do
    mkdir -p "$WINEPREFIX/drive_$drive"
    [ -e "$WINEPREFIX/dosdevices/$drive:" ] || ln -s "../drive_$drive" "$WINEPREFIX/dosdevices/$drive:"
  done
  wineserver -p >/dev/null 2>&1 </dev/null
  wine wineboot >/dev/null 2>&1 </dev/null
  # On our own Xvfb there is no window manager, and Wine waits two seconds for one each time a
  # managed window (a message box, for one) goes away. Unmanaged windows close at once.
  local x11='HKCU\Software\Wine\X11 Driver' unmanaged=no
  grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null && unmanaged=yes
  if [ -n "$PELLARINE_XVFB_PID" ] && [ "$unmanaged" = no ]; then
    wine reg add "$x11" /v Managed /d N /f >/dev/null 2>&1 </dev/null
  elif [ -z "$PELLARINE_XVFB_PID" ] && [ "$unmanaged" = yes ]; then
    wine reg delete "$x11" /v Managed /f >/dev/null 2>&1 </dev/null
  fi
}

wine_session_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${PELLARINE_XVFB_PID:-}" ]; then
    kill "$PELLARINE_XVFB_PID" 2>/dev/null || true
    unset DISPLAY
  fi
}
