// Runs pellarine.exe twice: the second instance ends at once, without a window or a message.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::wstring ProgramPath() {
    std::string unixPath = PELLARINE_EXE;  // the build's path, reached through Wine's drive Z:
    std::wstring path = L"Z:";
    for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

struct WindowSearch {
    DWORD process;
    bool found;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

bool HasVisibleWindow(DWORD process) {
    WindowSearch search{process, false};
    EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

PROCESS_INFORMATION StartProgram() {
    std::wstring commandLine = L"\"" + ProgramPath() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process))
        << GetLastError();
    return process;
}

TEST(SecondInstance, EndsSilentlyWhileTheFirstRuns) {
    PROCESS_INFORMATION first = StartProgram();
    ASSERT_NE(first.hProcess, nullptr);
    bool firstShown = false;
    for (int i = 0; i < 600 && !firstShown; ++i) {  // up to a minute for a cold Wine
        firstShown = HasVisibleWindow(first.dwProcessId);
        if (!firstShown) Sleep(100);
    }
    EXPECT_TRUE(firstShown);

    PROCESS_INFORMATION second = StartProgram();
    ASSERT_NE(second.hProcess, nullptr);
    bool secondShowedSomething = false;
    DWORD waited = WAIT_TIMEOUT;
    for (int i = 0; i < 600 && waited == WAIT_TIMEOUT; ++i) {
        secondShowedSomething = secondShowedSomething || HasVisibleWindow(second.dwProcessId);
        waited = WaitForSingleObject(second.hProcess, 100);
    }
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(second.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(secondShowedSomething);
    // The first one still runs.
    EXPECT_EQ(WaitForSingleObject(first.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    TerminateProcess(first.hProcess, 0);
    WaitForSingleObject(first.hProcess, 10000);
    for (HANDLE h : {first.hProcess, first.hThread, second.hProcess, second.hThread}) CloseHandle(h);
}

}  // namespace
