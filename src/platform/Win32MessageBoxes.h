#pragma once
// Modal message boxes owned by the active window, and the pump for pending window events.

#include <windows.h>

#include "core/MessageBoxes.h"

namespace pellarine::win32 {

class Win32MessageBoxes final : public MessageBoxes {
public:
    MessageAnswer Show(const std::wstring& text, const std::wstring& title, MessageIcon icon,
                       MessageButtons buttons) override;
};

class Win32EventPump final : public EventPump {
public:
    // Handles every waiting message; a WM_QUIT met on the way is posted again for the main loop.
    void ProcessPendingEvents() override;
};

// Hands one message to its window: dialog keyboard handling (Tab, Enter for the default button,
// Escape) first when the message's top-level window has WS_EX_CONTROLPARENT, then translation and
// dispatch. The main loop and the event pump both go through here.
void DispatchWindowMessage(MSG& message);

}  // namespace pellarine::win32
