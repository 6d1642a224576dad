; Setup program for Pellarine.
;   makensis -DARCH=x86|amd64 -DBUILD_DIR=<build folder> -DSOURCE_DIR=<repo> -DICON_FILE=<.ico>
;            -DOUT_FILE=<setup.exe> pellarine.nsi
; (the build's "setup" target does this; see installer/CMakeLists.txt)
; Installs pellarine.exe and the Language.ini of the language picked at the start of setup, a
; Start-menu shortcut and an uninstaller registered with Windows. The uninstaller removes exactly
; these files and keys; nothing of the games is touched.

Unicode true
!if "${ARCH}" == "amd64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT_NAME "Pellarine"
; PRODUCT_VERSION (MAJOR.MINOR.REVISION) comes from the CMake project version.
!ifndef PRODUCT_VERSION
  !error "makensis -DPRODUCT_VERSION=MAJOR.MINOR.REVISION"
!endif
!define PRODUCT_PUBLISHER "Dravik"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellarine"

Name "${PRODUCT_NAME} ${PRODUCT_VERSION}"
OutFile "${OUT_FILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
!if "${ARCH}" == "amd64"
  InstallDir "$PROGRAMFILES64\Pellarine"
!else
  InstallDir "$PROGRAMFILES\Pellarine"
!endif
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
; Remembered so the uninstaller speaks the same language and finds the shortcuts it named.
!define MUI_LANGDLL_REGISTRY_ROOT HKLM
!define MUI_LANGDLL_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "InstallerLanguage"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\pellarine.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the default; the language picker at the start of setup offers all three,
; and the pages then speak the chosen one.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"

LangString ShortcutUninstall ${LANG_ENGLISH} "Uninstall Pellarine"
LangString ShortcutUninstall ${LANG_GERMAN} "Pellarine deinstallieren"
LangString ShortcutUninstall ${LANG_FRENCH} "Désinstaller Pellarine"

; "/LANG=en", "/LANG=de" or "/LANG=fr" picks the language without asking (for scripted installs).
Function .onInit
  !if "${ARCH}" == "amd64"
    SetRegView 64
  !endif
  ${GetOptions} $CMDLINE "/LANG=" $0
  StrCmp $0 "en" 0 +3
    StrCpy $LANGUAGE ${LANG_ENGLISH}
    Return
  StrCmp $0 "de" 0 +3
    StrCpy $LANGUAGE ${LANG_GERMAN}
    Return
  StrCmp $0 "fr" 0 +3
    StrCpy $LANGUAGE ${LANG_FRENCH}
    Return
  !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Function un.onInit
  !if "${ARCH}" == "amd64"
    SetRegView 64
  !endif
  !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

Section "Pellarine" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${BUILD_DIR}\pellarine.exe"

  ; The program speaks the language of the one Language.ini next to it.
  StrCmp $LANGUAGE ${LANG_GERMAN} german
  StrCmp $LANGUAGE ${LANG_FRENCH} french
    File "/oname=Language.ini" "${SOURCE_DIR}\resources\lang\en\Language.ini"
    Goto languageDone
  german:
    File "/oname=Language.ini" "${SOURCE_DIR}\resources\lang\de\Language.ini"
    Goto languageDone
  french:
    File "/oname=Language.ini" "${SOURCE_DIR}\resources\lang\fr\Language.ini"
  languageDone:

  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Pellarine"
  CreateShortcut "$SMPROGRAMS\Pellarine\Pellarine.lnk" "$INSTDIR\pellarine.exe"
  CreateShortcut "$SMPROGRAMS\Pellarine\$(ShortcutUninstall).lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT_PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pellarine.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallerLanguage" $LANGUAGE
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Pellarine\Pellarine.lnk"
  Delete "$SMPROGRAMS\Pellarine\$(ShortcutUninstall).lnk"
  RMDir "$SMPROGRAMS\Pellarine"

  Delete "$INSTDIR\pellarine.exe"
  Delete "$INSTDIR\Language.ini"
  Delete "$INSTDIR\uninstall.exe"
  ; Only removed when empty: files the player put there stay.
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
