#pragma once
// A program started from a test tool, and the windows it shows (Windows only).

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pellarine::testing {

// Starts `program` with the command line `"program" arguments`; says on standard output why it
// could not.
inline bool StartProgram(const std::wstring& program, const std::wstring& arguments, PROCESS_INFORMATION& process) {
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process))
        return true;
    std::printf("cannot start %ls (%lu)\n", program.c_str(), GetLastError());
    return false;
}

struct VisibleWindowSearch {
    DWORD process;
    std::vector<HWND> windows;
};

// EnumWindows wants a stdcall function: a lambda converts to one only on 64-bit Windows.
inline BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<VisibleWindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window)) search->windows.push_back(window);
    return TRUE;
}

// The visible top-level windows of a process, from the top of the stack down.
inline std::vector<HWND> VisibleWindowsOf(DWORD process) {
    VisibleWindowSearch search{process, {}};
    EnumWindows(CollectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

}  // namespace pellarine::testing
