#!/usr/bin/env bash
# The setup programs and the portable archive, installed, started and removed under Wine as a
# player would. One row of the packaging table per call:
#   packaging_test.sh ROW SETUP SOURCE_DIR VIEW VERSION DRIVER RECORDER [OTHER_SETUP]
#     ROW      install-start-uninstall, reinstall-in-another-language, every-language, while-running,
#              failed-step-puts-back, interactive-while-running, custom-folder, folder-refused,
#              earlier-uninstaller-in-place, or other-width-replaced (needs OTHER_SETUP, the setup of
#              the other width; exit 77, skipped, when that file is not there)
#     VIEW     the registry view SETUP registers in: 32 for the x86 setup (which installs into
#              Program Files (x86)), 64 for the amd64 one (Program Files)
#     DRIVER   setup_driver.exe (SetupDriver.cpp)
#     RECORDER recording_uninstaller.exe (RecordingUninstaller.cpp), of SETUP's width
#   packaging_test.sh portable ARCHIVE SOURCE_DIR VERSION
# PELLARINE_UI_LANGUAGES names the shipped UI languages' codes, comma-separated, the default first
# ("en,de,fr"), for the rows that go over all of them.
# Needs the Wine session of tools/test.sh (WINEPREFIX, DISPLAY, a running wineserver); the prefix
# is a 64-bit one, so both widths have their own Program Files and registry view.
#
# Who may change a folder, as Wine shows it: it enforces no ACLs and keeps no descriptor. It reports
# its one user (every program of whom runs as administrator) as the owner of each file of the Unix
# user, ANONYMOUS LOGON for another Unix user's, and a DACL made from the mode: full control for
# SYSTEM and the owner, Everyone with the others' bits (read and run, or change as well), never
# protected. A host symbolic link to a folder is a reparse point. A folder made with a descriptor
# (CreateDirectoryW) gets its mode from it: setup's, which grants the others nothing, gives 750,
# where a folder made plainly, or given the descriptor afterwards (SetNamedSecurityInfoW), keeps
# the others' read bits.
set -uo pipefail

fail() { echo "FAILED: $*"; exit 1; }
drive_c="$WINEPREFIX/drive_c"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellarine'
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pellarine"
runs_log="$drive_c/uninstaller-runs.log"  # written by RECORDER
lang_dir=""   # resources/lang of the sources
IFS=, read -r -a languages <<<"${PELLARINE_UI_LANGUAGES:-}"  # the default first
version=""

# Where a setup of a registry view installs by default.
program_files_of() { [ "$1" = 32 ] && echo 'Program Files (x86)' || echo 'Program Files'; }
folder_of() { echo "$drive_c/$(program_files_of "$1")/Pellarine"; }
windows_folder_of() { echo "C:\\$(program_files_of "$1")\\Pellarine"; }
other_view_of() { [ "$1" = 32 ] && echo 64 || echo 32; }

window_titles() { xwininfo -root -tree 2>/dev/null | grep -o '"[^"]*"' || true; }

reg_value() {  # view name
  wine reg query "$uninstall_key" /v "$2" "/reg:$1" 2>/dev/null | tr -d '\r' \
    | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
has_entry() { wine reg query "$uninstall_key" "/reg:$1" >/dev/null 2>&1; }

stop_programs() {
  "${PELLARINE_WINE64:-wine}" taskkill /f /im pellarine.exe >/dev/null 2>&1
  "${PELLARINE_WINE64:-wine}" taskkill /f /im setup_driver.exe >/dev/null 2>&1
  return 0
}

# A prefix with no Pellarine installed, in either width.
clean() {
  stop_programs
  local each_view
  for each_view in 32 64; do wine reg delete "$uninstall_key" /f "/reg:$each_view" >/dev/null 2>&1; done
  rm -rf "$(folder_of 32)" "$(folder_of 64)" "$start_menu" "$drive_c/uninstall-copy.exe" "$runs_log"
}

# Runs a setup silently; prints its exit code.
run_setup() {  # setup arguments...
  local setup=$1; shift
  wine "$setup" "$@" >/dev/null 2>&1 </dev/null
  echo $?
}

# Runs the uninstaller of VIEW's installation from a copy, waiting for it (the installed one hands
# over to a copy of itself and returns at once); prints its exit code.
run_uninstaller() {  # view [/S]
  run_uninstaller_in "$(folder_of "$1")" "$(windows_folder_of "$1")" "${2:-}"
}
run_uninstaller_in() {  # folder windows-folder [/S]
  cp "$1/uninstall.exe" "$drive_c/uninstall-copy.exe" || { echo "no uninstaller"; return; }
  wine "$driver" run 'C:\uninstall-copy.exe' "${3:-} _?=$2" >/dev/null 2>&1 </dev/null
  echo $?
  rm -f "$drive_c/uninstall-copy.exe"
}

# Starts the program and waits for its main window; with "keep" it stays running.
start_program() {  # windows-path-of-exe [keep]
  wine "$1" >/dev/null 2>&1 </dev/null &
  local pid=$! found=""
  for _ in $(seq 600); do  # up to two minutes: a cold or busy Wine is slow to show the window
    if window_titles | grep -qx '"Pellarine"'; then found=yes; break; fi
    window_titles | grep -q 'Important files missing' && break
    sleep 0.2
  done
  local titles; titles=$(window_titles)
  if [ "${2:-}" != keep ] || [ -z "$found" ]; then
    stop_programs
    wait "$pid" 2>/dev/null
  fi
  [ -n "$found" ] || fail "no main window of $1 appeared (windows: $(tr '\n' ' ' <<<"$titles"))"
}

# Everything a setup or uninstaller could change: both widths' folders, the shortcuts, both views'
# entries.
snapshot() {
  local folder
  for folder in "$(folder_of 32)" "$(folder_of 64)" "$start_menu"; do
    echo "== $folder"
    [ -d "$folder" ] || continue
    # Files with their size, time and contents; folders by name (renaming in them dates them).
    (cd "$folder" && find . \( -type d -printf '%p/\n' \) -o -printf '%p %s %T@\n' | LC_ALL=C sort \
       && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
  done
  local each_view
  for each_view in 32 64; do echo "== view $each_view"; wine reg query "$uninstall_key" "/reg:$each_view" 2>/dev/null | tr -d '\r'; done
}

# VIEW's installation is there, complete and alone: its files and nothing else, Language.ini of
# LANGUAGE (de, en, fr), the entry in its view only, one shortcut to its program.
expect_installed() {  # view language
  local view=$1 language=$2 folder; folder=$(folder_of "$1")
  local files; files=$(cd "$folder" 2>/dev/null && ls -A | LC_ALL=C sort | tr '\n' ' ')
  [ "$files" = "Language.ini pellarine-journal.exe pellarine.exe uninstall.exe " ] \
    || fail "$folder holds [$files], not the four installed files"
  expect_made_protected "$folder"
  cmp -s "$folder/Language.ini" "$lang_dir/$language/Language.ini" || fail "Language.ini is not the $language file"
  local journal; journal=$(wine "$folder/pellarine-journal.exe" --version 2>/dev/null | tr -d '\r')
  [ "$journal" = "pellarine-journal $version" ] || fail "pellarine-journal --version says \"$journal\""

  [ "$(reg_value "$view" DisplayName)" = "Pellarine" ] || fail "no uninstall entry in the $view-bit view"
  [ "$(reg_value "$view" DisplayVersion)" = "$version" ] || fail "the entry's DisplayVersion is not $version"
  [ "$(reg_value "$view" InstallLocation)" = "$(windows_folder_of "$view")" ] || fail "the entry's InstallLocation is wrong"
  [ "$(reg_value "$view" URLInfoAbout)" = "https://pellarine.dravik.example" ] || fail "the entry has no URLInfoAbout"
  reg_value "$view" DisplayIcon | grep -qiF "$(windows_folder_of "$view")\\pellarine.exe" || fail "the entry has no icon"
  reg_value "$view" QuietUninstallString | grep -qF "uninstall.exe\" /S" || fail "the entry has no QuietUninstallString"
  local other; other=$(other_view_of "$view")
  ! has_entry "$other" || fail "a second entry, in the $other-bit view"
  [ ! -e "$(folder_of "$other")" ] || fail "the other width's folder $(folder_of "$other") is still there"

  local links; links=$(cd "$start_menu" 2>/dev/null && ls -A | tr '\n' ' ')
  [ "$links" = "Pellarine.lnk " ] || fail "the Start menu holds [$links], not only Pellarine.lnk"
  strings -a "$start_menu/Pellarine.lnk" | grep -qiF "$(windows_folder_of "$view")\\pellarine.exe" \
    || fail "Pellarine.lnk does not start $(windows_folder_of "$view")\\pellarine.exe"
}

# Keeps a file open from another program, as a running pellarine-journal or an editor would; sets
# holder to its process.
hold_file() {  # windows-path
  local log="$WINEPREFIX/hold.log"
  rm -f "$log"  # made afresh by the holder alone, so an earlier one's line cannot be read
  wine "$driver" hold "$1" 120 >"$log" 2>&1 </dev/null &
  holder=$!
  for _ in $(seq 600); do grep -qs holding "$log" && return; sleep 0.2; done
  fail "$1 could not be held: $(cat "$log")"
}

# FOLDER was made with setup's own descriptor, by the call that made it (see the top).
expect_made_protected() {  # folder
  local mode; mode=$(stat -c %a "$1")
  [ "$mode" = 750 ] || fail "$1 has the mode $mode, not 750: it was not made with setup's descriptor"
}

expect_nothing_left() {
  local each_view
  for each_view in 32 64; do
    ! has_entry "$each_view" || fail "an uninstall entry is left in the $each_view-bit view"
    [ ! -e "$(folder_of "$each_view")" ] || fail "$(folder_of "$each_view") is left: $(ls -A "$(folder_of "$each_view")" | tr '\n' ' ')"
  done
  [ ! -e "$start_menu" ] || fail "the Start-menu folder is left: $(ls -A "$start_menu" | tr '\n' ' ')"
}

# Nothing snapshot sees has changed since $before, nor what STATE (a function) prints, when given.
expect_unchanged() {  # what [state]
  local now; now=$(snapshot; [ -z "${2:-}" ] || "$2")
  [ "$now" = "$before" ] || fail "$1 changed something: $(diff <(echo "$before") <(echo "$now") | head -n 20)"
}

# --- the rows ----------------------------------------------------------------------------------

row_install_start_uninstall() {
  clean
  [ "$(run_setup "$setup" /S /LANG=de)" = 0 ] || fail "setup /S /LANG=de exited with an error"
  expect_installed "$view" de
  start_program "$(windows_folder_of "$view")\\pellarine.exe"
  # As Windows runs it: the installed uninstaller hands over to a copy of itself and returns.
  wine "$(windows_folder_of "$view")\\uninstall.exe" /S >/dev/null 2>&1 </dev/null
  for _ in $(seq 600); do has_entry "$view" || [ -e "$(folder_of "$view")" ] || break; sleep 0.5; done
  expect_nothing_left
  echo "installs into $(program_files_of "$view") and the $view-bit view, starts, uninstalls cleanly"
}

row_reinstall_in_another_language() {
  clean
  [ "$(run_setup "$setup" /S /LANG=fr)" = 0 ] || fail "setup /S /LANG=fr exited with an error"
  expect_installed "$view" fr
  # Earlier versions put a translated uninstall link beside the program's; one per language.
  for name in "Uninstall Pellarine" "Pellarine deinstallieren" "Désinstaller Pellarine"; do
    cp "$start_menu/Pellarine.lnk" "$start_menu/$name.lnk"
  done
  [ "$(run_setup "$setup" /S /LANG=en)" = 0 ] || fail "setup /S /LANG=en over the French one exited with an error"
  expect_installed "$view" en
  [ "$(reg_value "$view" InstallerLanguage)" = 1033 ] || fail "the stored language is not English"
  # Without /LANG, a silent setup keeps the stored language.
  [ "$(run_setup "$setup" /S)" = 0 ] || fail "setup /S over the English one exited with an error"
  expect_installed "$view" en
  [ "$(run_uninstaller "$view" /S)" = 0 ] || fail "the uninstaller exited with an error"
  expect_nothing_left
  echo "reinstalled in another language and uninstalled: nothing left"
}

# Every shipped language, picked by its code, installs its own Language.ini and is kept by a later
# setup that names none (the stored language is read back as one of the shipped ones).
row_every_language() {
  [ ${#languages[@]} -gt 0 ] || fail "PELLARINE_UI_LANGUAGES names no language"
  clean
  local code
  for code in "${languages[@]}"; do
    [ "$(run_setup "$setup" /S "/LANG=$code")" = 0 ] || fail "setup /S /LANG=$code exited with an error"
    expect_installed "$view" "$code"
    [ "$(run_setup "$setup" /S)" = 0 ] || fail "setup /S over the $code installation exited with an error"
    expect_installed "$view" "$code"
  done
  [ "$(run_uninstaller "$view" /S)" = 0 ] || fail "the uninstaller exited with an error"
  expect_nothing_left
  echo "each of ${languages[*]} installs its Language.ini and is kept by the next setup"
}

row_while_running() {
  clean
  [ "$(run_setup "$setup" /S /LANG=de)" = 0 ] || fail "setup /S /LANG=de exited with an error"
  start_program "$(windows_folder_of "$view")\\pellarine.exe" keep
  before=$(snapshot)
  [ "$(run_setup "$setup" /S /LANG=fr)" = 2 ] || fail "setup /S while Pellarine runs did not exit with 2"
  expect_unchanged "setup /S while Pellarine runs"
  [ "$(run_uninstaller "$view" /S)" = 2 ] || fail "uninstall /S while Pellarine runs did not exit with 2"
  expect_unchanged "uninstall /S while Pellarine runs"
  stop_programs

  # A file held by another program (pellarine-journal still running, say) stops both as well.
  hold_file "$(windows_folder_of "$view")\\pellarine-journal.exe"
  [ "$(run_setup "$setup" /S /LANG=fr)" = 2 ] || fail "setup /S while a file is held did not exit with 2"
  expect_unchanged "setup /S while a file is held"
  [ "$(run_uninstaller "$view" /S)" = 2 ] || fail "uninstall /S while a file is held did not exit with 2"
  expect_unchanged "uninstall /S while a file is held"
  stop_programs
  wait "$holder" 2>/dev/null

  [ "$(run_uninstaller "$view" /S)" = 0 ] || fail "the uninstaller exited with an error once all was closed"
  expect_nothing_left
  echo "setup and uninstall while Pellarine runs or a file is held: exit 2, nothing changed"
}

# A folder outside Program Files (/D=), two levels of it new: each is made with setup's own
# descriptor. A later setup for another folder removes that installation with its own uninstaller,
# run in place, since only administrators may change its folder.
row_custom_folder() {
  clean
  local custom="$drive_c/PellarineCustom" other="$drive_c/PellarineOther"
  rm -rf "$custom" "$other"
  [ "$(run_setup "$setup" /S /LANG=en '/D=C:\PellarineCustom\Tools')" = 0 ] \
    || fail "setup /S /D=C:\PellarineCustom\Tools exited with an error"
  local files; files=$(cd "$custom/Tools" 2>/dev/null && ls -A | LC_ALL=C sort | tr '\n' ' ')
  [ "$files" = "Language.ini pellarine-journal.exe pellarine.exe uninstall.exe " ] || fail "$custom/Tools holds [$files]"
  expect_made_protected "$custom"
  expect_made_protected "$custom/Tools"
  [ "$(reg_value "$view" InstallLocation)" = 'C:\PellarineCustom\Tools' ] || fail "the entry does not name C:\PellarineCustom\Tools"
  [ "$(run_setup "$setup" /S '/D=C:\PellarineOther')" = 0 ] || fail "setup for another folder exited with an error"
  [ ! -e "$custom/Tools" ] || fail "C:\PellarineCustom\Tools is left: $(ls -A "$custom/Tools" | tr '\n' ' ')"
  files=$(cd "$other" 2>/dev/null && ls -A | LC_ALL=C sort | tr '\n' ' ')
  [ "$files" = "Language.ini pellarine-journal.exe pellarine.exe uninstall.exe " ] || fail "$other holds [$files]"
  [ "$(reg_value "$view" InstallLocation)" = 'C:\PellarineOther' ] || fail "the entry does not name C:\PellarineOther"
  [ "$(run_uninstaller_in "$other" 'C:\PellarineOther' /S)" = 0 ] || fail "its own uninstaller exited with an error"
  [ ! -e "$other" ] || fail "C:\PellarineOther is left: $(ls -A "$other" | tr '\n' ' ')"
  rm -rf "$custom"
  expect_nothing_left
  echo "installs outside Program Files into folders made protected; a later setup removes it in place"
}

# The state of the folders the refusal cases prepare, and of what is in them.
prepared_state() {
  find "$drive_c/LinkTarget" "$drive_c/PellarineLink" "$drive_c/PellarineForeign" "$drive_c/PellarineOpen" \
       "$drive_c/OpenToAll" -printf '%p %y %s %m %U %T@\n' 2>&1 | LC_ALL=C sort
}

# A folder others may change, or a link, is never installed into: setup exits with 3 (refused) and
# writes nothing there nor anywhere else. Each case as Wine can show it (see the top): a symbolic
# link to a folder, and a new folder inside one; a folder of another Unix user; a folder everyone may
# change, and a new folder inside one (everyone could replace it); a folder of setup's own user
# inside that one, and a new folder in it (the folder above lets everyone replace them).
row_folder_refused() {
  clean
  rm -rf "$drive_c/LinkTarget" "$drive_c/PellarineLink" "$drive_c/PellarineForeign" "$drive_c/PellarineOpen" "$drive_c/OpenToAll"
  mkdir "$drive_c/LinkTarget" "$drive_c/PellarineForeign" "$drive_c/PellarineOpen" "$drive_c/OpenToAll" "$drive_c/OpenToAll/Sub"
  echo "the player's own file" >"$drive_c/LinkTarget/notes.txt"
  ln -s "$drive_c/LinkTarget" "$drive_c/PellarineLink"
  chown 65534:65534 "$drive_c/PellarineForeign" || fail "the folder of another user needs chown (run as root)"
  chmod 0777 "$drive_c/PellarineOpen" "$drive_c/OpenToAll"
  local folder code
  for folder in 'PellarineLink' 'PellarineLink\Pellarine' 'PellarineForeign' 'PellarineOpen' 'OpenToAll\Pellarine' \
                'OpenToAll\Sub' 'OpenToAll\Sub\Pellarine'; do
    before=$(snapshot; prepared_state)
    code=$(run_setup "$setup" /S /LANG=en "/D=C:\\$folder")
    [ "$code" = 3 ] || fail "setup /S /D=C:\\$folder exited with $code, not 3 (refused)"
    expect_unchanged "setup /S /D=C:\\$folder" prepared_state
  done
  # Interactively, the folder page names the folder and stays; Cancel then ends the setup.
  before=$(snapshot; prepared_state)
  wine "$driver" run "$(winepath -w "$setup")" '/LANG=en /D=C:\PellarineOpen' find:Welcome click:1 \
    "find:Destination Folder" click:1 'find:Setup does not install Pellarine into "C:\PellarineOpen"' press:1 \
    "find:Destination Folder" click:2 "find:Are you sure" press:6 >"$WINEPREFIX/driver.log" 2>&1 </dev/null
  code=$?
  [ "$code" = 1 ] || fail "the setup cancelled at the refused folder exited with $code: $(cat "$WINEPREFIX/driver.log")"
  expect_unchanged "the setup cancelled at the refused folder" prepared_state
  rm -rf "$drive_c/LinkTarget" "$drive_c/PellarineLink" "$drive_c/PellarineForeign" "$drive_c/PellarineOpen" "$drive_c/OpenToAll"
  echo "a link, another user's folder, a folder everyone may change, and new folders in them: refused (3), nothing written"
}

# The uninstaller of an earlier installation (of this width, in another folder) runs where it lies,
# with /S and _?= naming its folder, never from a copy elsewhere (a temporary folder the player may
# change), and only while no one but administrators may change that folder. RECORDER takes its
# place and notes how it was started.
row_earlier_uninstaller_in_place() {
  clean
  local earlier="$drive_c/PellarineEarlier" other="$drive_c/PellarineOther"
  rm -rf "$earlier" "$other"
  [ "$(run_setup "$setup" /S /LANG=en '/D=C:\PellarineEarlier')" = 0 ] || fail "setup /S /D=C:\PellarineEarlier exited with an error"
  cp "$recorder" "$earlier/uninstall.exe"

  chmod o+w "$earlier"  # now everyone may change it
  local earlier_before; earlier_before=$(cd "$earlier" && find . -printf '%p %s %m %T@\n' | LC_ALL=C sort)
  before=$(snapshot)
  [ "$(run_setup "$setup" /S '/D=C:\PellarineOther')" = 3 ] \
    || fail "setup did not refuse (exit 3) an earlier installation in a folder everyone may change"
  [ ! -e "$runs_log" ] || fail "the uninstaller in a folder everyone may change was run: $(cat "$runs_log")"
  expect_unchanged "setup refusing the earlier installation"
  [ "$(cd "$earlier" && find . -printf '%p %s %m %T@\n' | LC_ALL=C sort)" = "$earlier_before" ] \
    || fail "the earlier installation in C:\PellarineEarlier was changed"
  [ ! -e "$other" ] || fail "C:\PellarineOther was made"

  chmod o-w "$earlier"
  [ "$(run_setup "$setup" /S '/D=C:\PellarineOther')" = 0 ] || fail "setup over the earlier installation exited with an error"
  local runs; runs=$(cat "$runs_log" 2>/dev/null)
  [ "$runs" = 'C:\PellarineEarlier\uninstall.exe|/S _?=C:\PellarineEarlier' ] \
    || fail "the earlier uninstaller was not run once, in place, with /S _?=C:\PellarineEarlier: [$runs]"
  [ ! -e "$earlier" ] || fail "C:\PellarineEarlier is left: $(ls -A "$earlier" | tr '\n' ' ')"
  [ "$(reg_value "$view" InstallLocation)" = 'C:\PellarineOther' ] || fail "the entry does not name C:\PellarineOther"
  [ "$(run_uninstaller_in "$other" 'C:\PellarineOther' /S)" = 0 ] || fail "the new installation's uninstaller exited with an error"
  expect_nothing_left
  echo "an earlier uninstaller runs in place (/S _?=its folder) and never where others may change it"
}

# A step that fails puts the earlier installation back as it was: before any new file is written (a
# leftover temporary file that cannot be removed), while they are written (a folder in the way of
# one), and after they are in (a folder in the way of the shortcut).
row_failed_step_puts_back() {
  clean
  [ "$(run_setup "$setup" /S /LANG=fr)" = 0 ] || fail "setup /S /LANG=fr exited with an error"
  local folder; folder=$(folder_of "$view")

  cp "$folder/Language.ini" "$folder/pellarine-journal.exe.new"
  hold_file "$(windows_folder_of "$view")\\pellarine-journal.exe.new"
  before=$(snapshot)
  [ "$(run_setup "$setup" /S /LANG=de)" = 2 ] || fail "setup /S with a leftover file held did not exit with 2"
  expect_unchanged "setup /S with a leftover file held"
  stop_programs
  wait "$holder" 2>/dev/null
  rm "$folder/pellarine-journal.exe.new"

  mkdir "$folder/Language.ini.new" && touch "$folder/Language.ini.new/in the way"
  before=$(snapshot)
  [ "$(run_setup "$setup" /S /LANG=de)" = 2 ] || fail "setup /S with a new file's name blocked did not exit with 2"
  expect_unchanged "setup /S with a new file's name blocked"
  rm -r "$folder/Language.ini.new"
  rm "$start_menu/Pellarine.lnk"
  mkdir "$start_menu/Pellarine.lnk" && touch "$start_menu/Pellarine.lnk/in the way"
  before=$(snapshot)
  [ "$(run_setup "$setup" /S /LANG=de)" = 2 ] || fail "setup /S with its shortcut blocked did not exit with 2"
  expect_unchanged "setup /S with its shortcut blocked"
  rm -r "$start_menu/Pellarine.lnk"
  [ "$(run_setup "$setup" /S /LANG=de)" = 0 ] || fail "setup /S exited with an error once the way was free"
  expect_installed "$view" de
  [ "$(run_uninstaller "$view" /S)" = 0 ] || fail "the uninstaller exited with an error"
  expect_nothing_left
  echo "a failed step puts the earlier installation back"
}

row_interactive_while_running() {
  clean
  [ "$(run_setup "$setup" /S /LANG=de)" = 0 ] || fail "setup /S /LANG=de exited with an error"
  start_program "$(windows_folder_of "$view")\\pellarine.exe" keep
  before=$(snapshot)
  # The language picker shows again, on the stored language; then Retry while Pellarine still
  # runs asks again, and Cancel ends the setup.
  local running="Pellarine läuft gerade"
  wine "$driver" run "$(winepath -w "$setup")" "" "find:Installer Language" "selected:Deutsch" press:1 \
    "find:$running" press:4 "find:$running" press:2 >"$WINEPREFIX/driver.log" 2>&1 </dev/null
  local code=$?
  [ "$code" = 1 ] || fail "the setup cancelled at the running Pellarine exited with $code: $(cat "$WINEPREFIX/driver.log")"
  expect_unchanged "the setup cancelled at the running Pellarine"
  cp "$(folder_of "$view")/uninstall.exe" "$drive_c/uninstall-copy.exe"
  wine "$driver" run 'C:\uninstall-copy.exe' "_?=$(windows_folder_of "$view")" "find:$running" press:2 \
    >"$WINEPREFIX/driver.log" 2>&1 </dev/null
  code=$?
  rm -f "$drive_c/uninstall-copy.exe"
  [ "$code" = 1 ] || fail "the uninstaller cancelled at the running Pellarine exited with $code: $(cat "$WINEPREFIX/driver.log")"
  expect_unchanged "the uninstaller cancelled at the running Pellarine"
  stop_programs
  [ "$(run_uninstaller "$view" /S)" = 0 ] || fail "the uninstaller exited with an error once Pellarine was closed"
  expect_nothing_left
  echo "interactively: the picker preselects the stored language; Retry asks again, Cancel changes nothing"
}

row_other_width_replaced() {
  if [ ! -f "$other_setup" ]; then
    echo "SKIPPED: the other width's setup $other_setup is not built"
    exit 77
  fi
  local other; other=$(other_view_of "$view")
  clean
  [ "$(run_setup "$setup" /S /LANG=fr)" = 0 ] || fail "setup /S /LANG=fr exited with an error"
  expect_installed "$view" fr
  # The other width's setup removes this installation first and keeps its language.
  [ "$(run_setup "$other_setup" /S)" = 0 ] || fail "the other width's setup exited with an error"
  expect_installed "$other" fr
  [ "$(run_setup "$setup" /S)" = 0 ] || fail "setup /S over the other width's installation exited with an error"
  expect_installed "$view" fr
  [ "$(run_uninstaller "$view" /S)" = 0 ] || fail "the uninstaller exited with an error"
  expect_nothing_left
  echo "each width replaces the other's installation: exactly one entry"
}

test_portable() {  # archive
  local archive=$1 target="$drive_c/PellarinePortable"
  rm -rf "$target"; mkdir -p "$target"
  unzip -q "$archive" -d "$target" || fail "the archive does not unpack"
  # Every shipped language under its own name, the first (the default) as Language.ini too.
  local files expected pairs=("ini:${languages[0]}") code
  for code in "${languages[@]}"; do pairs+=("$code.ini:$code"); done
  files=$(cd "$target/Pellarine" && ls -A | LC_ALL=C sort | tr '\n' ' ')
  expected=$(printf '%s\n' "${pairs[@]%%:*}" | sed 's/^/Language./' | cat - <(printf '%s\n' ReadMe.txt pellarine-journal.exe pellarine.exe) \
    | LC_ALL=C sort | tr '\n' ' ')
  [ "$files" = "$expected" ] || fail "the archive holds [$files], not [$expected]"
  for pair in "${pairs[@]}"; do
    cmp -s "$target/Pellarine/Language.${pair%%:*}" "$lang_dir/${pair#*:}/Language.ini" || fail "Language.${pair%%:*} is not the ${pair#*:} file"
  done
  # The read-me: UTF-8 with a byte-order mark (Notepad reads it so on every Windows), CR LF only,
  # the languages named as their speakers write them.
  local readme="$target/Pellarine/ReadMe.txt"
  [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "ReadMe.txt does not start with a UTF-8 byte-order mark"
  iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || fail "ReadMe.txt is not UTF-8"
  [ "$(tr -d '\r' <"$readme" | wc -l)" = "$(grep -c $'\r$' "$readme")" ] || fail "ReadMe.txt has a line end without CR"
  tail -c +4 "$readme" | head -n 1 | grep -q "^Pellarine $version - portable edition"$'\r'"$" \
    || fail "ReadMe.txt does not start with the version and CR LF"
  local name
  for name in "Language.fr.ini   Français" "Language.es.ini   Español" "Language.nl.ini   Nederlands"; do
    grep -qF "  $name"$'\r' "$readme" || fail "ReadMe.txt does not name \"$name\""
  done
  local journal; journal=$(wine "$target/Pellarine/pellarine-journal.exe" --version 2>/dev/null | tr -d '\r')
  [ "$journal" = "pellarine-journal $version" ] || fail "pellarine-journal --version says \"$journal\""
  start_program 'C:\PellarinePortable\Pellarine\pellarine.exe'
  rm -rf "$target"
  echo "the portable archive unpacks and starts"
}

row=${1:-}
case "$row" in
  portable)
    [ $# -eq 4 ] || fail "usage: $0 portable ARCHIVE SOURCE_DIR VERSION"
    [ ${#languages[@]} -gt 0 ] || fail "PELLARINE_UI_LANGUAGES names no language"
    lang_dir=$3/resources/lang version=$4
    test_portable "$2" ;;
  install-start-uninstall|reinstall-in-another-language|every-language|while-running|failed-step-puts-back|\
  interactive-while-running|other-width-replaced|custom-folder|folder-refused|earlier-uninstaller-in-place)
    [ $# -ge 7 ] || fail "usage: $0 ROW SETUP SOURCE_DIR VIEW VERSION DRIVER RECORDER [OTHER_SETUP]"
    setup=$2 lang_dir=$3/resources/lang view=$4 version=$5 driver=$6 recorder=$7 other_setup=${8:-}
    before="" holder=""
    "row_${row//-/_}"
    clean ;;
  *) fail "unknown row \"$row\"" ;;
esac
