; Setup program for Pellarine.
;   makensis -INPUTCHARSET UTF8 -DARCH=x86|amd64 -DPRODUCT_VERSION=<MAJOR.MINOR.REVISION>
;            -DPROGRAM_EXE=<pellarine.exe> -DJOURNAL_EXE=<pellarine-journal.exe> -DSOURCE_DIR=<repo>
;            -DICON_FILE=<.ico> -DOUT_FILE=<setup.exe> -DUI_LANGUAGES_NSH=<UiLanguages.nsh> pellarine.nsi
; (the build's "packages" target does this; see installer/CMakeLists.txt)
;
; Installs pellarine.exe, pellarine-journal.exe, the Language.ini of the language picked at the
; start, a Start-menu shortcut and an uninstaller registered with Windows. The uninstaller removes
; exactly these; nothing of the games is touched.
;
; Pellarine is one product whatever the width: the x86 setup registers it in the 32-bit registry
; view, the amd64 setup in the 64-bit one, and each removes an installation made by the other (and
; one of its own in another folder) before it installs, so Windows lists Pellarine once.
;
; Neither setup nor uninstaller changes anything while Pellarine runs (its single-instance mutex) or
; while one of its files is held open: interactively they offer Retry and Cancel, silently (/S) they
; end with exit code 2. The setup writes the new files beside the old ones first ("*.new"), then
; swaps them in ("*.old" aside), and puts everything back when a step fails. The uninstaller removes
; the uninstall entry only once every file it installed is gone.
;
; Setup installs only into a folder that no one but the administrators may change, and runs the
; uninstaller of an earlier installation only where it lies in such a folder (FolderTrust.nsh): an
; administrator later runs what lies there. Every folder it makes gets its own protected descriptor
; as it is made; an existing folder outside such a folder must be owned by the Administrators and
; protected likewise.
;
; Exit codes: 0 done; 1 cancelled by the user; 2 stopped: Pellarine runs, a file is in use, or a
; file, the registry entry or the shortcut could not be written or removed; 3 refused: the folder to
; install into, one above it, or the folder of an earlier installation is a link or may be changed
; by users other than the administrators. Nothing was changed when it stopped or refused.

Unicode true
!if "${ARCH}" == "amd64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define PRODUCT_NAME "Pellarine"
; PRODUCT_VERSION (MAJOR.MINOR.REVISION) comes from the CMake project version.
!ifndef PRODUCT_VERSION
  !error "makensis -DPRODUCT_VERSION=MAJOR.MINOR.REVISION"
!endif
!define PRODUCT_PUBLISHER "Dravik"
!define PRODUCT_URL "https://pellarine.dravik.example"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellarine"
; Held by the running program (src/platform/Win32Process.h).
; Pellarine runs as the player and holds this mutex in the player's session.
!define SINGLE_INSTANCE_MUTEX "Local\Dravik.Pellarine.SingleInstance"
!define START_MENU_FOLDER "$SMPROGRAMS\Pellarine"
!define STOPPED 2
!define REFUSED 3

!if "${ARCH}" == "amd64"
  !define OWN_VIEW 64
  !define OTHER_VIEW 32
!else
  !define OWN_VIEW 32
  !define OTHER_VIEW 64
!endif

Name "${PRODUCT_NAME} ${PRODUCT_VERSION}"
OutFile "${OUT_FILE}"
!ifdef SIGN_SCRIPT
  ; A signed release signs the uninstaller too, as makensis writes it (%1), time-stamped when the
  ; build names an authority; the build signs the setup.
  !ifdef SIGN_TIMESTAMP_URL
    !uninstfinalize 'bash "${SIGN_SCRIPT}" --timestamp "${SIGN_TIMESTAMP_URL}" "${SIGN_CERT}" "${SIGN_KEY}" "%1"'
  !else
    !uninstfinalize 'bash "${SIGN_SCRIPT}" "${SIGN_CERT}" "${SIGN_KEY}" "%1"'
  !endif
!endif
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
; No build-time file dates in the setup: two builds of one commit give the same bytes.
SetDateSave off
; A file that cannot be written stops the setup (Retry/Cancel; silently: stop), never skipped.
AllowSkipFiles off
BrandingText "${PRODUCT_NAME} ${PRODUCT_VERSION}"
!if "${ARCH}" == "amd64"
  InstallDir "$PROGRAMFILES64\Pellarine"
!else
  InstallDir "$PROGRAMFILES\Pellarine"
!endif
; Read in the setup's own registry view (a 64-bit setup reads the 64-bit one).
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${PRODUCT_VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PRODUCT_PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PRODUCT_PUBLISHER}"

!define MUI_ICON "${ICON_FILE}"
!define MUI_UNICON "${ICON_FILE}"
!define MUI_ABORTWARNING
!define MUI_LANGDLL_ALLLANGUAGES
; The picker shows on every interactive run, the stored language preselected (.onInit).
!define MUI_LANGDLL_ALWAYSSHOW
!define MUI_CUSTOMFUNCTION_GUIINIT OnPagesReady
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.OnPagesReady

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; No "Run Pellarine" box: setup runs as administrator, and what it starts would too (and so would
; every game Pellarine starts). The Start menu entry starts it with the player's own rights.
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The languages Pellarine ships, the first the default (UI_LANGUAGES_NSH, written by the build),
; each with its messages from resources/lang/CODE/Setup.nsh.
!include "${UI_LANGUAGES_NSH}"
!macro DeclareUiLanguage UNUSED CODE NAME CAPITALS
  !insertmacro MUI_LANGUAGE "${NAME}"
  !include /CHARSET=UTF8 "${SOURCE_DIR}\resources\lang\${CODE}\Setup.nsh"
!macroend
!insertmacro ForEachUiLanguage DeclareUiLanguage ""
; Writes the Language.ini of the language the setup speaks.
!macro InstallLanguageFile UNUSED CODE NAME CAPITALS
  ${If} $LANGUAGE == ${LANG_${CAPITALS}}
    File "/oname=Language.ini.new" "${SOURCE_DIR}\resources\lang\${CODE}\Language.ini"
  ${EndIf}
!macroend

; The files setup installs, and the names of the uninstall link of earlier versions, which was
; translated (a language change left the other name behind).
; MACRO gets the file's name and a short name for variables.
!macro ForEachInstalledFile MACRO
  !insertmacro ${MACRO} "pellarine.exe" Program
  !insertmacro ${MACRO} "pellarine-journal.exe" Journal
  !insertmacro ${MACRO} "Language.ini" Language
  !insertmacro ${MACRO} "uninstall.exe" Uninstaller
!macroend
!macro ForEachEarlierUninstallLink MACRO
  !insertmacro ${MACRO} "${START_MENU_FOLDER}\Uninstall Pellarine.lnk"
  !insertmacro ${MACRO} "${START_MENU_FOLDER}\Pellarine deinstallieren.lnk"
  !insertmacro ${MACRO} "${START_MENU_FOLDER}\Désinstaller Pellarine.lnk"
!macroend
!macro DeleteEarlierLink PATH
  Delete "${PATH}"
!macroend

; ---------------------------------------------------------------------------------------------
; Shared by setup and uninstaller (UN is "" or "un.").

!macro SharedFunctions UN
; Pushes "yes" when a Pellarine runs in this session (it holds its single-instance mutex), else "".
; Any program of the player could make a mutex of that name; all it can gain is setup waiting for it.
Function ${UN}IsPellarineRunning
  Push $0
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${SINGLE_INSTANCE_MUTEX}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $0 "yes"
  ${Else}
    StrCpy $0 ""
  ${EndIf}
  Exch $0
FunctionEnd

; Until Pellarine is closed: Retry or Cancel (silently: Cancel). Pushes "" once it is closed,
; "cancel" when the user gave up.
Function ${UN}WaitForPellarineToClose
  Push $0
  ${Do}
    Call ${UN}IsPellarineRunning
    Pop $0
    ${If} $0 == ""
      ${Break}
    ${EndIf}
    ${Unless} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(PellarineRunning)" /SD IDCANCEL IDRETRY`
      StrCpy $0 "cancel"
      ${Break}
    ${EndUnless}
  ${Loop}
  Exch $0
FunctionEnd

; Pushes "" when the file $R9 is missing or nobody holds it: it is opened, without changing it, for
; writing and deleting and shared with no one, which a running program or an open file refuses.
; The uninstaller's own file may still be held for a moment by the copy that started it.
Function ${UN}IsFileFree
  Push $0
  Push $1
  Push $2
  StrCpy $2 0
  ${Do}
    System::Call 'kernel32::CreateFileW(w R9, i 0x40010000, i 0, p 0, i 3, i 0x80, p 0) p .r0 ?e'
    Pop $1
    ${If} $0 P<> -1
      System::Call 'kernel32::CloseHandle(p r0)'
      StrCpy $0 ""
      ${Break}
    ${EndIf}
    StrCpy $0 ""
    ${If} $1 = 2      ; ERROR_FILE_NOT_FOUND
    ${OrIf} $1 = 3    ; ERROR_PATH_NOT_FOUND
      ${Break}
    ${EndIf}
    StrCpy $0 "busy"
    IntOp $2 $2 + 1
    ${If} $2 > 20
      ${Break}
    ${EndIf}
    Sleep 100
  ${Loop}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Until none of the installed files in $INSTDIR is held: Retry or Cancel (silently: Cancel).
; Pushes "" or "cancel". The uninstaller run in place (_?= naming its own folder) skips itself.
Function ${UN}WaitForFilesToBeFree
  Push $0
  Push $1
  Push $R9
  StrCpy $0 ""
  !define /redef CHECK_PREFIX "${UN}"
  !insertmacro ForEachInstalledFile CheckFileFree
  Pop $R9
  Pop $1
  Exch $0
FunctionEnd
!macroend

!macro CheckFileFree NAME ID
  ${If} $0 == ""
  ${AndIf} "$INSTDIR\${NAME}" != $EXEPATH
    StrCpy $R9 "$INSTDIR\${NAME}"
    ${Do}
      Call ${CHECK_PREFIX}IsFileFree
      Pop $1
      ${If} $1 == ""
        ${Break}
      ${EndIf}
      ${Unless} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(FileInUse)" /SD IDCANCEL IDRETRY`
        StrCpy $0 "cancel"
        ${Break}
      ${EndUnless}
    ${Loop}
  ${EndIf}
!macroend

!insertmacro SharedFunctions ""
!insertmacro SharedFunctions "un."

; For each shipped language: RESULT becomes its id when $R7 is its code ("de") or its id (1031).
; NSIS compares without regard to case.
!macro UiLanguageByCode RESULT CODE NAME CAPITALS
  ${If} $R7 == "${CODE}"
    StrCpy ${RESULT} ${LANG_${CAPITALS}}
  ${EndIf}
!macroend
!macro UiLanguageById RESULT CODE NAME CAPITALS
  ${If} $R7 == ${LANG_${CAPITALS}}
    StrCpy ${RESULT} ${LANG_${CAPITALS}}
  ${EndIf}
!macroend
; RESULT becomes the id of the shipped language TEXT names by its code or id (FORM: Code or Id),
; or "" when TEXT names none.
!macro UiLanguageBy FORM TEXT RESULT
  Push $R7
  StrCpy $R7 ${TEXT}
  StrCpy ${RESULT} ""
  !insertmacro ForEachUiLanguage UiLanguageBy${FORM} ${RESULT}
  Pop $R7
!macroend

; The language a registry view stores for an installation (a shipped one), or "".
!macro ReadStoredLanguage VIEW RESULT
  SetRegView ${VIEW}
  ReadRegStr ${RESULT} HKLM "${UNINSTALL_KEY}" "InstallerLanguage"
  SetRegView ${OWN_VIEW}
  !insertmacro UiLanguageBy Id ${RESULT} ${RESULT}
!macroend

; ---------------------------------------------------------------------------------------------
; Setup

!include "${SOURCE_DIR}\installer\FolderTrust.nsh"

Var OtherViewExists ; "yes" on 64-bit Windows
Var OtherFolder     ; an installation registered in the other registry view, or ""
Var OwnFolder       ; the one registered in this setup's view, or ""
Var Stage           ; "" nothing changed yet, "files" new files written, "link", "registry"
Var MakeBelow       ; the nearest folder above $INSTDIR that exists, when $INSTDIR is to be made
Var FirstMade       ; the topmost folder setup made, or ""
Var KeyExisted      ; "yes" when the entry was there before, with these of its values:
Var EarlierVersion
Var EarlierLanguage
Var EarlierLink
Var EarlierSize
Var LinkExisted
Var Existed_Program ; "yes" for each file that was there before
Var Existed_Journal
Var Existed_Language
Var Existed_Uninstaller

Function .onInit
  Call InitFolderTrust
  ; A 64-bit Windows has both registry views; a 32-bit one only the 32-bit view.
  StrCpy $OtherViewExists ""
  !if "${ARCH}" == "amd64"
    StrCpy $OtherViewExists "yes"
  !else
    ${If} ${RunningX64}
      StrCpy $OtherViewExists "yes"
    ${EndIf}
  !endif

  SetRegView ${OWN_VIEW}
  ReadRegStr $OwnFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $OtherFolder ""
  ${If} $OtherViewExists == "yes"
    SetRegView ${OTHER_VIEW}
    ReadRegStr $OtherFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
    SetRegView ${OWN_VIEW}
  ${EndIf}

  ; "/LANG=" and a shipped language's code ("en", "de", "fr") picks the language without asking (for
  ; scripted installs). Otherwise the picker shows (not under /S), preselecting the language of the
  ; installation there is.
  ${GetParameters} $0
  ${GetOptions} $0 "/LANG=" $0
  !insertmacro UiLanguageBy Code $0 $0
  ${If} $0 != ""
    StrCpy $LANGUAGE $0
  ${Else}
    !insertmacro ReadStoredLanguage ${OWN_VIEW} $0
    ${If} $0 == ""
    ${AndIf} $OtherViewExists == "yes"
      !insertmacro ReadStoredLanguage ${OTHER_VIEW} $0
    ${EndIf}
    ${If} $0 != ""
      StrCpy $LANGUAGE $0
    ${EndIf}
    !insertmacro MUI_LANGDLL_DISPLAY
  ${EndIf}
FunctionEnd

; Interactive only, once the pages speak the chosen language: the checks come before any page, and
; the installation of the other width is announced before it is removed.
Function OnPagesReady
  Call WaitForPellarineToClose
  Pop $0
  ${If} $0 != ""
    SetErrorLevel 1
    Quit
  ${EndIf}
  ${If} $OtherFolder != ""
    StrCpy $R9 $OtherFolder
    StrCpy $R8 "$(Width${OTHER_VIEW})"
    ${Unless} ${Cmd} `MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$(EarlierInstall)" IDOK`
      SetErrorLevel 1
      Quit
    ${EndUnless}
  ${EndIf}
FunctionEnd

; Ends the setup with exit code 2 after putting back what it changed; $R9 names the file or folder
; and $0 the message.
!macro StopSetup MESSAGE
  Call RollBack
  MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
  SetErrorLevel ${STOPPED}
  Abort
!macroend

; Ends the setup with exit code 3 after putting back what it changed: a folder it may not trust.
!macro RefuseFolder MESSAGE
  Call RollBack
  MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
  SetErrorLevel ${REFUSED}
  Abort
!macroend

; $INSTDIR as a full path without a trailing backslash (except a drive's root).
Function NormaliseInstallFolder
  Push $0
  Push $1
  System::Call 'kernel32::GetFullPathNameW(w "$INSTDIR", i ${NSIS_MAX_STRLEN}, w .r0, p 0) i .r1'
  ${If} $1 > 0
  ${AndIf} $1 < ${NSIS_MAX_STRLEN}
    StrCpy $INSTDIR $0
  ${EndIf}
  ${Do}
    StrCpy $0 $INSTDIR 1 -1
    StrLen $1 $INSTDIR
    ${If} $0 != "\"
    ${OrIf} $1 <= 3
      ${Break}
    ${EndIf}
    StrCpy $INSTDIR $INSTDIR -1
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd

; Pushes "" when setup may install into $INSTDIR, else "refused" with $R9 naming the folder at
; fault. An existing $INSTDIR must be one only the administrators may change (OnlyAdministratorsChange);
; when the folder above it is not (outside Program Files, in effect), it must also be owned by the
; Administrators and protected, as setup makes it. A missing one is made below the nearest folder
; that exists ($MakeBelow), which, like every folder above it, must let no one else replace what is
; in it.
Function JudgeInstallFolder
  Push $0
  Push $R8
  Call NormaliseInstallFolder
  StrCpy $MakeBelow ""
  StrCpy $R9 $INSTDIR
  ${Do}
    System::Call 'kernel32::GetFileAttributesW(w R9) i .r0'
    ${If} $0 <> -1
      ${Break}
    ${EndIf}
    Push $R9
    Call ParentFolder
    Pop $R9
  ${LoopUntil} $R9 == ""
  StrCpy $0 ""
  ${If} $R9 == $INSTDIR
    Call OnlyAdministratorsChange
    Pop $0
    ${If} $0 == ""
      Push $INSTDIR
      Call ParentFolder
      Pop $R9
      StrCpy $R8 ${CHANGING_RIGHTS}
      Call JudgeEntry
      Pop $0
      ${If} $0 == "admin"
        StrCpy $0 ""
      ${Else}
        StrCpy $R9 $INSTDIR
        Call JudgeEntry
        Pop $0
        StrCpy $0 ""
        ${If} $EntryOwnedByAdministrators != "yes"
        ${OrIf} $EntryProtected != "yes"
          StrCpy $0 $INSTDIR
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${ElseIf} $R9 != ""
    Call JudgeFolderAbove
    Pop $0
    ${If} $0 == "admin"
      Call FoldersAboveTrusted
      Pop $0
    ${Else}
      StrCpy $0 $R9
    ${EndIf}
    ${If} $0 == ""
      StrCpy $MakeBelow $R9
    ${EndIf}
  ${EndIf}
  ; (Not even the drive there: making the folder fails and says so.)
  ${If} $0 != ""
    StrCpy $R9 $0
    StrCpy $0 "refused"
  ${EndIf}
  Pop $R8
  Exch $0
FunctionEnd

; Makes $INSTDIR and the folders between it and $MakeBelow, top down, each given setup's protected
; descriptor by the call that makes it (CreateDirectoryW with it), so that it is never open to
; anyone. A folder that appears meanwhile is not used. Pushes "" when done, else "refused" or
; "failed" with $R9 naming the folder.
Function MakeInstallFolder
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $0 ""
  ${If} $MakeBelow != ""
    ; The folders to make go on the stack, the topmost last, above a marker.
    Push "|"
    StrCpy $1 $INSTDIR
    ${Do}
      Push $1
      Push $1
      Call ParentFolder
      Pop $1
      ${If} $1 == ""
        ${Break}
      ${EndIf}
    ${LoopUntil} $1 == $MakeBelow
    StrCpy $0 "failed"
    StrCpy $R9 $INSTDIR
    StrCpy $3 0
    System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${PROTECTED_FOLDER_SDDL}", i 1, *p .r5, p 0) i .r4'
    ${If} $4 <> 0
      StrCpy $0 ""
      ; SECURITY_ATTRIBUTES: its size, the descriptor, no inheritable handle.
      !if "${ARCH}" == "amd64"
        System::Call '*(i 24, i 0, p r5, i 0, i 0) p .r3'
      !else
        System::Call '*(i 12, p r5, i 0) p .r3'
      !endif
    ${EndIf}
    ${Do}
      Pop $1
      ${If} $1 == "|"
        ${Break}
      ${EndIf}
      ${If} $0 == ""
        System::Call 'kernel32::CreateDirectoryW(w r1, p r3) i .r4 ?e'
        Pop $2
        ${If} $4 = 0
          StrCpy $R9 $1
          StrCpy $0 "failed"
          ${If} $2 = ${ERROR_ALREADY_EXISTS}
            StrCpy $0 "refused"
          ${EndIf}
        ${ElseIf} $FirstMade == ""
          StrCpy $FirstMade $1
        ${EndIf}
      ${EndIf}
    ${Loop}
    ${If} $3 P<> 0
      System::Free $3
      System::Call 'kernel32::LocalFree(p r5)'
    ${EndIf}
  ${EndIf}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The directory page's Next: a folder setup will refuse is named at once, and the page stays.
Function DirectoryLeave
  Push $R9
  Call JudgeInstallFolder
  Pop $0
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(FolderNotTrusted)"
    Pop $R9
    Abort
  ${EndIf}
  Pop $R9
FunctionEnd

; Pushes "" when only the administrators may change the uninstaller $R9\uninstall.exe, else "open".
Function UninstallerTrusted
  Push $R9
  Push $R8
  StrCpy $R9 "$R9\uninstall.exe"
  StrCpy $R8 ${CHANGING_RIGHTS}
  Call JudgeEntry
  Pop $R9
  ${If} $R9 == "admin"
    StrCpy $R9 ""
  ${Else}
    StrCpy $R9 "open"
  ${EndIf}
  Pop $R8
  Exch $R9
FunctionEnd

; Runs the uninstaller of the installation in folder $R9 in place (_?= naming its folder, waited
; for), never from a copy elsewhere, then removes it and the folder, which it cannot do while it
; runs. Pushes "stale" when the folder holds neither uninstaller nor program (an entry whose program
; is long gone); "open" when the folder, one above it or the uninstaller may be changed by others
; than the administrators: what lies there is not run with setup's rights.
Function RunEarlierUninstaller
  StrCpy $0 ""
  ${IfNot} ${FileExists} "$R9\uninstall.exe"
  ${AndIfNot} ${FileExists} "$R9\pellarine.exe"
    StrCpy $0 "stale"
  ${Else}
    Call OnlyAdministratorsChange
    Pop $1
    ${If} $1 == ""
    ${AndIf} ${FileExists} "$R9\uninstall.exe"
      Call UninstallerTrusted
      Pop $1
    ${EndIf}
    ${If} $1 != ""
      StrCpy $0 "open"
    ${ElseIf} ${FileExists} "$R9\uninstall.exe"
      ExecWait '"$R9\uninstall.exe" /S _?=$R9'
      ; Its file may be held for a moment after it ended.
      ${ForEach} $1 1 20 + 1
        ClearErrors
        Delete "$R9\uninstall.exe"
        ${IfNot} ${Errors}
          ${Break}
        ${EndIf}
        Sleep 100
      ${Next}
      RMDir "$R9"
    ${EndIf}
    ; A program without its uninstaller: left to the check after it.
  ${EndIf}
  Push $0
FunctionEnd

; Removes the installation in FOLDER, registered in registry view VIEW. Its uninstaller decides on
; its own files; what counts is that its entry and its program are gone afterwards, else the setup
; stops before it has changed anything of its own.
!macro RemoveEarlierInstall VIEW FOLDER
  StrCpy $R9 ${FOLDER}
  Call RunEarlierUninstaller
  Pop $0
  ${If} $0 == "open"
    !insertmacro RefuseFolder "$(EarlierFolderOpen)"
  ${EndIf}
  SetRegView ${VIEW}
  ${If} $0 == "stale"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
  ClearErrors
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} ${Errors}
    StrCpy $0 ""
  ${Else}
    StrCpy $0 "entry"
  ${EndIf}
  SetRegView ${OWN_VIEW}
  ${If} $0 == "entry"
  ${OrIf} ${FileExists} "$R9\pellarine.exe"
    !insertmacro StopSetup "$(EarlierRemovalFailed)"
  ${EndIf}
!macroend

; The new file goes in beside the old one ("*.new"); the old one is moved aside ("*.old") and the
; new one takes its name. RollBack undoes this whatever step it stopped at.
!macro ClearLeftover NAME ID
  ${ForEach} $1 1 2 + 1
    ${If} $1 = 1
      StrCpy $R9 "$INSTDIR\${NAME}.new"
    ${Else}
      StrCpy $R9 "$INSTDIR\${NAME}.old"
    ${EndIf}
    ClearErrors
    Delete $R9
    ${If} ${Errors}
      !insertmacro StopSetup "$(WriteFailed)"
    ${EndIf}
  ${Next}
!macroend
!macro NoteExisting NAME ID
  StrCpy $Existed_${ID} ""
  ${If} ${FileExists} "$INSTDIR\${NAME}"
    StrCpy $Existed_${ID} "yes"
  ${EndIf}
!macroend
!macro SwapIn NAME ID
  StrCpy $R9 "$INSTDIR\${NAME}"
  ClearErrors
  ${If} $Existed_${ID} == "yes"
    Rename "$INSTDIR\${NAME}" "$INSTDIR\${NAME}.old"
  ${EndIf}
  ${IfNot} ${Errors}
    Rename "$INSTDIR\${NAME}.new" "$INSTDIR\${NAME}"
  ${EndIf}
  ${If} ${Errors}
    !insertmacro StopSetup "$(WriteFailed)"
  ${EndIf}
!macroend
!macro PutBack NAME ID
  ${If} ${FileExists} "$INSTDIR\${NAME}.new"
    Delete "$INSTDIR\${NAME}.new"
  ${ElseIf} $Existed_${ID} == ""
    Delete "$INSTDIR\${NAME}"
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\${NAME}.old"
    Delete "$INSTDIR\${NAME}"
    Rename "$INSTDIR\${NAME}.old" "$INSTDIR\${NAME}"
  ${EndIf}
!macroend
!macro DropOld NAME ID
  Delete /REBOOTOK "$INSTDIR\${NAME}.old"
!macroend

; Puts back what the setup changed, from the step it stopped at ($Stage) down.
!macro PutBackValue NAME VALUE
  ${If} ${VALUE} == ""
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${NAME}"
  ${Else}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${NAME}" ${VALUE}
  ${EndIf}
!macroend
Function RollBack
  Push $R9
  Push $0
  ${If} $Stage == "registry"
    ${If} $KeyExisted == ""
      DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ${Else}
      !insertmacro PutBackValue "DisplayVersion" $EarlierVersion
      !insertmacro PutBackValue "InstallerLanguage" $EarlierLanguage
      !insertmacro PutBackValue "URLInfoAbout" $EarlierLink
      ${If} $EarlierSize == ""
        DeleteRegValue HKLM "${UNINSTALL_KEY}" "EstimatedSize"
      ${Else}
        WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $EarlierSize
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ${If} $Stage == "registry"
  ${OrIf} $Stage == "link"
    ${If} $LinkExisted == ""
      Delete "${START_MENU_FOLDER}\Pellarine.lnk"
      RMDir "${START_MENU_FOLDER}"
    ${EndIf}
  ${EndIf}
  ${If} $Stage != ""
    !insertmacro ForEachInstalledFile PutBack
    ; The folders it made, bottom up, each only when empty.
    StrCpy $R9 $INSTDIR
    ${DoWhile} $FirstMade != ""
      RMDir $R9
      Push $R9
      Call ParentFolder
      Pop $0
      ${If} $R9 == $FirstMade
      ${OrIf} $0 == ""
        ${Break}
      ${EndIf}
      StrCpy $R9 $0
    ${Loop}
    StrCpy $FirstMade ""
  ${EndIf}
  StrCpy $Stage ""
  Pop $0
  Pop $R9
FunctionEnd

; A stop through a failed File (Retry/Cancel answered Cancel, or /S) ends here too.
Function .onInstFailed
  Call RollBack
FunctionEnd

Section "Pellarine" SecMain
  SectionIn RO
  SetShellVarContext all
  StrCpy $Stage ""
  StrCpy $FirstMade ""

  ; 1. Nothing is written into a folder others may change, nor while Pellarine runs or one of its
  ;    files is held.
  Call JudgeInstallFolder
  Pop $0
  ${If} $0 != ""
    !insertmacro RefuseFolder "$(FolderNotTrusted)"
  ${EndIf}
  Call WaitForPellarineToClose
  Pop $0
  ${If} $0 != ""
    SetErrorLevel ${STOPPED}
    Abort
  ${EndIf}
  Call WaitForFilesToBeFree
  Pop $0
  ${If} $0 != ""
    SetErrorLevel ${STOPPED}
    Abort
  ${EndIf}

  ; 2. One product: the installation of the other width goes first, and one of this width in
  ;    another folder too.
  ${If} $OtherFolder != ""
    !insertmacro RemoveEarlierInstall ${OTHER_VIEW} $OtherFolder
  ${EndIf}
  ${If} $OwnFolder != ""
  ${AndIf} $OwnFolder != $INSTDIR
    !insertmacro RemoveEarlierInstall ${OWN_VIEW} $OwnFolder
  ${EndIf}

  ; 3. The new files beside the old ones, in the folder judged again (an earlier installation there
  ;    may have gone with its own) and made when it is missing.
  ;    What was there is noted first: RollBack removes only what was not.
  Call JudgeInstallFolder
  Pop $0
  ${If} $0 != ""
    !insertmacro RefuseFolder "$(FolderNotTrusted)"
  ${EndIf}
  !insertmacro ForEachInstalledFile NoteExisting
  StrCpy $Stage "files"
  Call MakeInstallFolder
  Pop $0
  ${If} $0 == "refused"
    !insertmacro RefuseFolder "$(FolderNotTrusted)"
  ${ElseIf} $0 != ""
    !insertmacro StopSetup "$(WriteFailed)"
  ${EndIf}
  SetOutPath "$INSTDIR"
  !insertmacro ForEachInstalledFile ClearLeftover
  ; A File that fails stops the setup by itself (AllowSkipFiles off), through .onInstFailed.
  File "/oname=pellarine.exe.new" "${PROGRAM_EXE}"
  File "/oname=pellarine-journal.exe.new" "${JOURNAL_EXE}"
  ; The program speaks the language of the one Language.ini next to it. $LANGUAGE is always one
  ; of the shipped languages (NSIS takes the first when Windows' own is not among them).
  !insertmacro ForEachUiLanguage InstallLanguageFile ""
  StrCpy $R9 "$INSTDIR\uninstall.exe"
  ClearErrors
  WriteUninstaller "$INSTDIR\uninstall.exe.new"
  ${If} ${Errors}
    !insertmacro StopSetup "$(WriteFailed)"
  ${EndIf}

  ; 4. Swapped in.
  !insertmacro ForEachInstalledFile SwapIn

  ; 5. One Start-menu shortcut, the program; Windows lists the uninstaller itself.
  StrCpy $R9 "${START_MENU_FOLDER}\Pellarine.lnk"
  StrCpy $LinkExisted ""
  ${If} ${FileExists} $R9
    StrCpy $LinkExisted "yes"
  ${EndIf}
  StrCpy $Stage "link"
  ClearErrors
  CreateDirectory "${START_MENU_FOLDER}"
  CreateShortcut $R9 "$INSTDIR\pellarine.exe"
  ${If} ${Errors}
    !insertmacro StopSetup "$(WriteFailed)"
  ${EndIf}

  ; 6. The uninstall entry, last. Of an entry that was there, the values that differ between
  ;    installations are kept for RollBack.
  StrCpy $KeyExisted ""
  ClearErrors
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayName"
  ${IfNot} ${Errors}
    StrCpy $KeyExisted "yes"
    ReadRegStr $EarlierVersion HKLM "${UNINSTALL_KEY}" "DisplayVersion"
    ReadRegStr $EarlierLanguage HKLM "${UNINSTALL_KEY}" "InstallerLanguage"
    ReadRegStr $EarlierLink HKLM "${UNINSTALL_KEY}" "URLInfoAbout"
    ReadRegDWORD $EarlierSize HKLM "${UNINSTALL_KEY}" "EstimatedSize"
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $3 $1 $2
  StrCpy $Stage "registry"
  ClearErrors
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT_PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${PRODUCT_URL}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pellarine.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ; Remembered so that the uninstaller speaks the same language and the next setup preselects it.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallerLanguage" $LANGUAGE
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $3
  ${If} ${Errors}
    !insertmacro StopSetup "$(RegistryFailed)"
  ${EndIf}

  ; 7. Done: the old files and the earlier versions' uninstall links go.
  StrCpy $Stage ""
  !insertmacro ForEachInstalledFile DropOld
  !insertmacro ForEachEarlierUninstallLink DeleteEarlierLink
SectionEnd

; ---------------------------------------------------------------------------------------------
; Uninstaller

Function un.onInit
  SetRegView ${OWN_VIEW}
  !insertmacro ReadStoredLanguage ${OWN_VIEW} $0
  ${If} $0 != ""
    StrCpy $LANGUAGE $0
  ${EndIf}
FunctionEnd

Function un.OnPagesReady
  Call un.WaitForPellarineToClose
  Pop $0
  ${If} $0 != ""
    SetErrorLevel 1
    Quit
  ${EndIf}
FunctionEnd

; Removes $R9; a failure ends the uninstaller with exit code 2, the entry kept.
!macro RemoveChecked
  ClearErrors
  Delete $R9
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "$(RemoveFailed)" /SD IDOK
    SetErrorLevel ${STOPPED}
    Abort
  ${EndIf}
!macroend
!macro RemoveInstalledFile NAME ID
  ; Run in place (_?= naming its own folder), the uninstaller cannot remove its own file.
  ${If} "$INSTDIR\${NAME}" != $EXEPATH
    ${ForEach} $1 1 3 + 1
      ${If} $1 = 1
        StrCpy $R9 "$INSTDIR\${NAME}"
      ${ElseIf} $1 = 2
        StrCpy $R9 "$INSTDIR\${NAME}.new"
      ${Else}
        StrCpy $R9 "$INSTDIR\${NAME}.old"
      ${EndIf}
      !insertmacro RemoveChecked
    ${Next}
  ${EndIf}
!macroend
!macro RemoveEarlierLink PATH
  StrCpy $R9 "${PATH}"
  !insertmacro RemoveChecked
!macroend

Section "Uninstall"
  SetShellVarContext all

  Call un.WaitForPellarineToClose
  Pop $0
  ${If} $0 != ""
    SetErrorLevel ${STOPPED}
    Abort
  ${EndIf}
  Call un.WaitForFilesToBeFree
  Pop $0
  ${If} $0 != ""
    SetErrorLevel ${STOPPED}
    Abort
  ${EndIf}

  ; The shortcuts, then the files, the uninstaller last: a stop on the way leaves it and the entry.
  StrCpy $R9 "${START_MENU_FOLDER}\Pellarine.lnk"
  !insertmacro RemoveChecked
  !insertmacro ForEachEarlierUninstallLink RemoveEarlierLink
  RMDir "${START_MENU_FOLDER}"
  !insertmacro ForEachInstalledFile RemoveInstalledFile
  ; Only removed when empty: files the player put there stay.
  RMDir "$INSTDIR"

  ; Last, once everything it lists is gone.
  ClearErrors
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${If} ${Errors}
    SetErrorLevel ${STOPPED}
    Abort
  ${EndIf}
SectionEnd
