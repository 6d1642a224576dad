#pragma once
// Modal message boxes owned by the active window.

#include <windows.h>

#include "core/MessageBoxes.h"

namespace pellarine::win32 {

class Win32MessageBoxes final : public MessageBoxes {
public:
    MessageAnswer Show(const std::wstring& text, const std::wstring& title, MessageIcon icon,
                       MessageButtons buttons) override;
};

}  // namespace pellarine::win32
