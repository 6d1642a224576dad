#pragma once
// Where the program's system libraries come from. Pellarine runs with administrator rights from
// whatever folder it was unpacked into (a Downloads folder, say), so a DLL lying beside it must
// never be loaded in place of a system one. The executables import only KnownDLLs (and the
// manifest's comctl32, which comes from the side-by-side store); GNU ld cannot write the load
// configuration's DependentLoadFlags, so the search order is set at run time, first thing.

#include <cstdint>

#include "core/WindowHandle.h"

namespace pellarine::win32 {

// From now on every library loaded by name, by us or for us (the common dialogs, the shell, COM),
// comes from the system folder alone: not from the program's folder, not from the current one.
// UxTheme, which the common controls load by name for us, is loaded from there at once. The first
// call in each program's entry point.
void LoadLibrariesFromSystemFolderOnly();

// A system DLL ("uxtheme.dll") loaded from the system folder alone; nullptr when it is not there.
void* LoadSystemLibrary(const wchar_t* name);

// A function of a system DLL, loaded from the system folder on the first use; nullptr when either
// is missing. The shell, the common dialogs and COM come this way: not imported, they cost nothing
// at start (under Wine each adds more to the start than the whole window), and most runs never
// need them. Use: SystemFunction<decltype(&ShellExecuteW)>(L"shell32.dll", "ShellExecuteW").
void* SystemFunctionAddress(const wchar_t* library, const char* name);
template <class Function>
Function SystemFunction(const wchar_t* library, const char* name) {
    return reinterpret_cast<Function>(SystemFunctionAddress(library, name));
}

// The answer to WM_GETOBJECT for OBJID_CLIENT of `window` that oleacc's standard proxy for the
// native class `nativeClass` ("Static", "Button") gives: accessibility clients then see the window
// as that control (its role from the class and the style bits, its name from the window text).
// oleacc is no KnownDLL and is loaded at run time from the system folder, the first time a client
// asks; COM is initialised on the calling thread for the answer and stays so. 0 when any of that
// fails, and under Wine, whose oleacc lacks the proxies: the window then answers as DefWindowProc
// does (clients get the system's default object, named by the window text).
std::intptr_t AnswerAsNativeControl(WindowHandle window, const wchar_t* nativeClass, std::uintptr_t request);

}  // namespace pellarine::win32
