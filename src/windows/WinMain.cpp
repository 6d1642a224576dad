#include <windows.h>

#include "platform/StartupMarks.h"
#include "platform/Win32Libraries.h"
#include "windows/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    pellarine::win32::MarkStartupPhase(pellarine::win32::StartupPhase::WinMain);
    // Before anything can load a library: only the system folder is searched from here on.
    pellarine::win32::LoadLibrariesFromSystemFolderOnly();
    return pellarine::RunApplication();
}
