#!/usr/bin/env bash
# The programs import only KnownDLLs, which Windows always takes from the system folder, and the
# comctl32 that the manifest names (which comes side by side from the system's assembly store).
# Any other import would be looked for beside the program first.
#   import_table_test.sh OBJDUMP PROGRAM.exe...
set -uo pipefail
objdump=$1; shift
# HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs of Windows 10 and 11.
known=" advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32 msctf msvcrt
        normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi user32 wldap32 ws2_32 "
known=$(echo $known); known=" $known "
status=0
for exe in "$@"; do
  name=$(basename "$exe")
  dlls=$("$objdump" -p "$exe" | awk '/DLL Name:/ { print tolower($3) }')
  [ -n "$dlls" ] || { echo "FAILED: no import table read from $name"; status=1; continue; }
  echo "$name imports: $(echo $dlls)"
  for dll in $dlls; do
    base=${dll%.dll}
    case "$known" in *" $base "*) continue ;; esac
    if [ "$base" = comctl32 ] && grep -aq 'Microsoft.Windows.Common-Controls' "$exe"; then continue; fi
    echo "FAILED: $name imports $dll, no KnownDLL: Windows looks for it beside the program first"
    status=1
  done
done
exit $status
