#pragma once
#include "core/Shell.h"

namespace pellarine::win32 {

// ShellExecuteW with the verb "open" and SW_SHOWNORMAL; the result is not examined.
class Win32Shell final : public Shell {
public:
    void OpenAddress(std::uintptr_t ownerWindow, const std::wstring& address) override;
};

}  // namespace pellarine::win32
