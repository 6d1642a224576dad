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

// Turns the visual theme off for one window (SetWindowTheme(window, "", "")). UxTheme is loaded at
// run time: without it nothing happens, and false is returned.
bool UnthemeWindow(void* window);

}  // namespace pellarine::win32
