#include "platform/Win32Elevation.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "core/CommandLine.h"
#include "platform/UniqueHandle.h"
#include "platform/Win32Error.h"
#include "platform/Win32Libraries.h"
#include "platform/Win32WindowHandle.h"
#include "platform/ui/EventLoop.h"

namespace pellarine::win32 {
namespace {

std::wstring OwnProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

// Handles the messages that wait until `process` ends. A WM_QUIT stops the handling (its code is
// kept for the caller to post again) and the rest of the wait only waits.
std::optional<int> WaitHandlingMessages(HANDLE process) {
    std::optional<int> quit;
    for (;;) {
        if (quit) {
            WaitForSingleObject(process, INFINITE);
            return quit;
        }
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &process, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) return quit;
        if (woke != WAIT_OBJECT_0 + 1) {
            WaitForSingleObject(process, INFINITE);
            return quit;
        }
        MSG message{};
        while (!quit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = static_cast<int>(message.wParam);
            } else {
                DispatchWindowMessage(message);
            }
        }
    }
}

}  // namespace

Win32Elevation::Win32Elevation() : program_(OwnProgramFile()) {}

ElevatedRun Win32Elevation::RunElevated(WindowHandle owner, const std::vector<std::wstring>& arguments) {
    static const auto shellExecute =
        SystemFunction<decltype(&ShellExecuteExW)>(L"shell32.dll", "ShellExecuteExW");
    if (!shellExecute) return {ElevatedRun::Kind::NotStarted, 0, ErrorText(ERROR_PROC_NOT_FOUND)};
    const std::wstring parameters = JoinArguments(arguments);
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    // The process handle comes back; the system shows no box of its own on a failure.
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    execute.hwnd = ToHwnd(owner);
    execute.lpVerb = L"runas";
    execute.lpFile = program_.c_str();
    execute.lpParameters = parameters.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (!shellExecute(&execute)) {
        const DWORD error = GetLastError();
        if (error == ERROR_CANCELLED) return {ElevatedRun::Kind::Declined, 0, {}};
        return {ElevatedRun::Kind::NotStarted, 0, ErrorText(error)};
    }
    if (execute.hProcess == nullptr) return {ElevatedRun::Kind::NotStarted, 0, ErrorText(ERROR_INVALID_HANDLE)};
    const KernelHandle process(execute.hProcess);
    // The elevated part's window may come to the front, although this one has the focus.
    AllowSetForegroundWindow(GetProcessId(process.Get()));

    const HWND window = ToHwnd(owner);
    const bool wasEnabled = window != nullptr && !EnableWindow(window, FALSE);
    const std::optional<int> quit = WaitHandlingMessages(process.Get());
    if (wasEnabled) EnableWindow(window, TRUE);
    if (window != nullptr) SetForegroundWindow(window);
    if (quit) PostQuitMessage(*quit);

    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process.Get(), &exitCode)) return {ElevatedRun::Kind::NotStarted, 0, ErrorText(GetLastError())};
    return {ElevatedRun::Kind::Ended, static_cast<int>(exitCode), {}};
}

}  // namespace pellarine::win32
