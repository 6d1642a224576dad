#pragma once
#include "core/Shell.h"
#include "platform/Win32UserRights.h"

namespace pellarine::win32 {

// Opens an address with the player's rights. Elevated with a desktop shell, the address goes to
// the Windows folder's explorer.exe started with the shell's token (the running shell hands it to
// the default browser as the player); otherwise ShellExecuteW with the verb "open" and
// SW_SHOWNORMAL. The result is not examined. Tests may give their own facts and opener program.
class Win32Shell final : public Shell {
public:
    Win32Shell();
    Win32Shell(RightsFactsSource rights, std::wstring opener);
    void OpenAddress(WindowHandle ownerWindow, const std::wstring& address) override;

private:
    RightsFactsSource rights_;
    std::wstring opener_;
};

}  // namespace pellarine::win32
