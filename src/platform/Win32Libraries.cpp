#include "platform/Win32Libraries.h"

#include <windows.h>

#include <string>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace pellarine::win32 {
namespace {

template <typename Function>
Function Lookup(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

void LoadLibrariesFromSystemFolderOnly() {
    // Windows 7 has SetDefaultDllDirectories only with its 2011 loader update; without it, at least
    // the current folder leaves the search.
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const auto setDefault =
        Lookup<SetDefaultDllDirectoriesFunction>(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (setDefault) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");
    // UxTheme is loaded by name by the common controls themselves, in ways that need not follow
    // the default directories (Wine's comctl32 does not). Loaded from the system folder first, it
    // is the one every later load by that name finds already in the process.
    LoadSystemLibrary(L"uxtheme.dll");
}

void* LoadSystemLibrary(const wchar_t* name) {
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
        // A system without the flag: the same file by its full path.
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            module = LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
        }
    }
    return module;
}

void* SystemFunctionAddress(const wchar_t* library, const char* name) {
    return Lookup<void*>(static_cast<HMODULE>(LoadSystemLibrary(library)), name);
}

bool UnthemeWindow(void* window) {
    using SetWindowThemeFunction = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    static const SetWindowThemeFunction setWindowTheme =
        Lookup<SetWindowThemeFunction>(static_cast<HMODULE>(LoadSystemLibrary(L"uxtheme.dll")), "SetWindowTheme");
    return setWindowTheme != nullptr && SUCCEEDED(setWindowTheme(static_cast<HWND>(window), L"", L""));
}

}  // namespace pellarine::win32
