#include "platform/Win32Libraries.h"

#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <string>

#include "platform/Win32WindowHandle.h"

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

std::intptr_t AnswerAsNativeControl(WindowHandle window, const wchar_t* nativeClass, std::uintptr_t request) {
    // Wine's oleacc has CreateStdAccessibleProxyW only as a stub that ends the process when it is
    // called. There the system's own answer stands: the window as a client object named by its text.
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    if (wine) return 0;
    using CreateProxyFunction = HRESULT(WINAPI*)(HWND, LPCWSTR, LONG, REFIID, void**);
    using LresultFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    static const HMODULE oleacc = static_cast<HMODULE>(LoadSystemLibrary(L"oleacc.dll"));
    static const auto createProxy = Lookup<CreateProxyFunction>(oleacc, "CreateStdAccessibleProxyW");
    static const auto lresultFromObject = Lookup<LresultFunction>(oleacc, "LresultFromObject");
    if (!createProxy || !lresultFromObject) return 0;
    // The answer is the proxy marshalled for the client, which takes COM on this thread.
    static const auto coInitializeEx = SystemFunction<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    if (!coInitializeEx) return 0;
    thread_local const HRESULT com = coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com) && com != RPC_E_CHANGED_MODE) return 0;  // a thread already in the free-threaded apartment will do
    IAccessible* accessible = nullptr;
    if (FAILED(createProxy(ToHwnd(window), nativeClass, OBJID_CLIENT, __uuidof(IAccessible),
                           reinterpret_cast<void**>(&accessible)))) {
        return 0;
    }
    const LRESULT answer = lresultFromObject(__uuidof(IAccessible), static_cast<WPARAM>(request), accessible);
    accessible->Release();
    return answer > 0 ? answer : 0;  // a failure is a negative HRESULT
}

}  // namespace pellarine::win32
