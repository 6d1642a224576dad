#include "platform/Win32Shell.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/Win32Libraries.h"
#include "platform/Win32WindowHandle.h"

namespace pellarine::win32 {

void Win32Shell::OpenAddress(WindowHandle ownerWindow, const std::wstring& address) {
    static const auto shellExecute = SystemFunction<decltype(&ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    if (shellExecute) shellExecute(ToHwnd(ownerWindow), L"open", address.c_str(), L"", L"", SW_SHOWNORMAL);
}

}  // namespace pellarine::win32
