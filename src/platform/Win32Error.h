#pragma once
// Failures of Win32 calls as the program's Status values.

#include <windows.h>

#include "core/Status.h"

namespace pellarine::win32 {

// The system's own words for `error` (as GetLastError gives it), followed by its number.
std::wstring ErrorText(DWORD error);

// A failed Status whose detail is the system's words for `error` alone; the caller's keyed message
// says what was attempted.
Status FailureStatus(DWORD error = GetLastError());

}  // namespace pellarine::win32
