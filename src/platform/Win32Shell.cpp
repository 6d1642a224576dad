#include "platform/Win32Shell.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/Win32Libraries.h"
#include "platform/Win32WindowHandle.h"

namespace pellarine::win32 {
namespace {

std::wstring WindowsExplorer() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length) + L"\\explorer.exe";
}

}  // namespace

Win32Shell::Win32Shell() : Win32Shell(CurrentRightsFacts, WindowsExplorer()) {}

Win32Shell::Win32Shell(RightsFactsSource rights, std::wstring opener)
    : rights_(std::move(rights)), opener_(std::move(opener)) {}

void Win32Shell::OpenAddress(WindowHandle ownerWindow, const std::wstring& address) {
    const RightsFacts facts = rights_();
    if (ChooseActingUser(facts) == ActingUser::DesktopUser) {
        // Never ShellExecuteW here: the browser would inherit Pellarine's rights.
        // A quote would end the argument early; the addresses are the program's own, so none has one.
        if (!opener_.empty() && address.find(L'"') == std::wstring::npos) {
            StartForPlayer(facts, opener_, L"\"" + opener_ + L"\" \"" + address + L"\"", L"", SW_SHOWNORMAL);
        }
        return;
    }
    static const auto shellExecute = SystemFunction<decltype(&ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    if (shellExecute) shellExecute(ToHwnd(ownerWindow), L"open", address.c_str(), L"", L"", SW_SHOWNORMAL);
}

}  // namespace pellarine::win32
