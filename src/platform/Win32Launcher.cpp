/*
 * Starts the game in whatever folder is current at that moment, so SetCurrentFolder has to come
 * before StartProgram; the rights facts are asked for afresh at each start.
 */
#include "platform/Win32Launcher.h"

#include <windows.h>

#include "platform/Win32Error.h"

namespace pellarine::win32 {

Win32Launcher::Win32Launcher() : Win32Launcher([] { ExitProcess(0); }) {}

Win32Launcher::Win32Launcher(std::function<void()> endProgram, RightsFactsSource rights)
    : endProgram_(std::move(endProgram)), rights_(std::move(rights)) {}

std::wstring Win32Launcher::CurrentFolder() {
    // Without a buffer the call returns the size including the terminating NUL, with one the
    // length without it: for C:\Games 9, then 8.
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, folder.data());
    // A length not below the size means the folder changed to a longer one between the calls; the
    // result is then empty, as after a failure.
    folder.resize(length < size ? length : 0);
    return folder;
}

Status Win32Launcher::SetCurrentFolder(const std::wstring& path) {
    if (SetCurrentDirectoryW(path.c_str())) return Status::Ok();
    return Status::Failed(ErrorText(GetLastError()));
}

Status Win32Launcher::StartProgram(const std::wstring& executable, WindowShowValue show) {
    // The command line names the program once more, quoted, as its first argument.
    return StartForPlayer(rights_(), executable, L"\"" + executable + L"\"", CurrentFolder(), static_cast<WORD>(show));
}

void Win32Launcher::EndProgram() { endProgram_(); }

}  // namespace pellarine::win32
