#include <windows.h>

#include "platform/Win32Libraries.h"
#include "windows/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a library: only the system folder is searched from here on.
    pellarine::win32::LoadLibrariesFromSystemFolderOnly();
    return pellarine::RunApplication();
}
