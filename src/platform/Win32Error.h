#pragma once
// Failures of Win32 calls as the program's Status values.

#include <windows.h>

#include "core/Status.h"

namespace pellarine::win32 {

// The system's own words for `error` (as GetLastError gives it), followed by its number.
std::wstring ErrorText(DWORD error);

// A failed Status that names what was attempted and why the system refused it.
Status LastErrorStatus(const std::wstring& what, DWORD error = GetLastError());

}  // namespace pellarine::win32
