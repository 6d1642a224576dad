# Helpers for the sandbox parts (see README.md). Sourced; start.sh exports the variables.

sandbox_path() {  # 'C:\Games\x' -> the Unix path inside the prefix
  local windows="$1" rest
  rest="${windows#?:}"
  rest="${rest//\\//}"
  printf '%s/drive_c%s\n' "$WINEPREFIX" "$rest"
}

sandbox_file() {  # 'C:\path\file' [content]
  local path
  path="$(sandbox_path "$1")"
  mkdir -p "$(dirname "$path")"
  printf '%s' "${2:-}" >"$path"
}

sandbox_reg32() {  # 'Software\Key' ValueName Data
  wine reg add "HKLM\\$1" /v "$2" /d "$3" /f /reg:32 >/dev/null 2>&1 </dev/null
}

sandbox_reg32_delete() {  # 'Software\Key' [ValueName]
  if [ $# -ge 2 ]; then
    wine reg delete "HKLM\\$1" /v "$2" /f /reg:32 >/dev/null 2>&1 </dev/null || true
  else
    wine reg delete "HKLM\\$1" /f /reg:32 >/dev/null 2>&1 </dev/null || true
  fi
}

sandbox_build() {  # CMake target of the build in $PELLARINE_BUILD
  cmake --build "$PELLARINE_BUILD" -j2 --target "$1" >>"$PELLARINE_ROOT/build/sandbox/build.log" 2>&1
}
