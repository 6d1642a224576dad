#pragma once
// Where the program's system libraries come from. Pellarine runs with administrator rights from
// whatever folder it was unpacked into (a Downloads folder, say), so a DLL lying beside it must
// never be loaded in place of a system one.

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

// Turns the visual theme off for one window (SetWindowTheme(window, "", "")). UxTheme is loaded at
// run time: without it nothing happens, and false is returned.
bool UnthemeWindow(void* window);

}  // namespace pellarine::win32
