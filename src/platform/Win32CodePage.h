#pragma once
#include "core/CodePage.h"

namespace pellarine::win32 {

// The process's ANSI code page (CP_ACP), whatever it is on this machine.
const CodePage& AnsiCodePage();

}  // namespace pellarine::win32
