// Opens one window of another program the way a person would: starts the program, presses one of
// its buttons, waits for the window that opens, closes it and ends the program.
//   dialog_opener.exe PROGRAM ARGUMENT CAPTION INDEX   presses the INDEX-th (from 0) button with
//                                                      that caption; 0 when a new window appeared
//   dialog_opener.exe --load NAME                      LoadLibraryW(NAME) by the standard search
//                                                      order (a check that a planted DLL is seen)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/ProcessWindows.h"

namespace {

using pellarine::testing::StartProgram;
using pellarine::testing::VisibleWindowsOf;

struct ButtonSearch {
    std::wstring caption;
    int index;
    HWND found;
};

BOOL CALLBACK FindButton(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ButtonSearch*>(parameter);
    wchar_t className[64] = {}, text[256] = {};
    GetClassNameW(window, className, 64);
    GetWindowTextW(window, text, 256);
    if (lstrcmpiW(className, L"Button") == 0 && search->caption == text && search->index-- == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring Describe(HWND window) {
    wchar_t className[64] = {}, title[256] = {};
    GetClassNameW(window, className, 64);
    GetWindowTextW(window, title, 256);
    return std::wstring(className) + L" \"" + title + L"\"";
}

int OpenWindow(const std::wstring& program, const std::wstring& argument, const std::wstring& caption, int index) {
    PROCESS_INFORMATION process{};
    if (!StartProgram(program, argument, process)) return 1;
    int result = 1;
    HWND main = nullptr;
    for (int i = 0; i < 600 && main == nullptr; ++i) {
        const std::vector<HWND> windows = VisibleWindowsOf(process.dwProcessId);
        if (!windows.empty()) main = windows.front();
        else if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) break;
    }
    ButtonSearch button{caption, index, nullptr};
    if (main == nullptr) {
        std::printf("no window of %ls appeared\n", program.c_str());
    } else if (EnumChildWindows(main, FindButton, reinterpret_cast<LPARAM>(&button)), button.found == nullptr) {
        std::printf("no button \"%ls\" (%d) in %ls\n", caption.c_str(), index, Describe(main).c_str());
    } else {
        PostMessageW(button.found, BM_CLICK, 0, 0);
        HWND opened = nullptr;
        for (int i = 0; i < 300 && opened == nullptr; ++i) {
            for (HWND window : VisibleWindowsOf(process.dwProcessId)) {
                if (window != main) opened = window;
            }
            if (opened == nullptr) Sleep(100);
        }
        if (opened == nullptr) {
            std::printf("pressing \"%ls\" opened no window\n", caption.c_str());
        } else {
            std::printf("pressing \"%ls\" opened %ls\n", caption.c_str(), Describe(opened).c_str());
            Sleep(500);  // let it finish setting itself up (and load what it loads)
            PostMessageW(opened, WM_CLOSE, 0, 0);
            for (int i = 0; i < 50 && IsWindow(opened) && IsWindowVisible(opened); ++i) Sleep(100);
            result = 0;
        }
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"--load") {
        const bool loaded = LoadLibraryW(argv[2]) != nullptr;
        std::printf("%ls %s\n", argv[2], loaded ? "loaded" : "not loaded");
        return loaded ? 0 : 1;
    }
    if (argc != 5) {
        std::printf("usage: dialog_opener PROGRAM ARGUMENT CAPTION INDEX | --load NAME\n");
        return 2;
    }
    return OpenWindow(argv[1], argv[2], argv[3], _wtoi(argv[4]));
}
