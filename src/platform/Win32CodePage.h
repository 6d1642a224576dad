#pragma once
#include "core/CodePage.h"

namespace pellarine::win32 {

// The process's ANSI code page (CP_ACP), whatever it is on this machine.
const CodePage& AnsiCodePage();

// UTF-16 as the Win32 W functions take it, from and to the program's text.
std::wstring Widen(const std::string& utf8);

}  // namespace pellarine::win32
