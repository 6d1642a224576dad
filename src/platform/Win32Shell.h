#pragma once
#include "core/Shell.h"

namespace pellarine::win32 {

// Opens an address with ShellExecuteW, the verb "open" and SW_SHOWNORMAL, owned by the window; the
// browser runs with the player's rights, as the window does. The result is not examined.
class Win32Shell final : public Shell {
public:
    void OpenAddress(WindowHandle ownerWindow, const std::wstring& address) override;
};

}  // namespace pellarine::win32
