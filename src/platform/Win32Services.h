#pragma once
// Puts the real Win32 services into CurrentServices(); start-up and the Windows tests call it.

namespace pellarine::win32 {

void InstallWin32Services();

}  // namespace pellarine::win32
