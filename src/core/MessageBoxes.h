#pragma once
// Modal message boxes, and the pending-event pump that long operations call between steps.

#include <string>

namespace pellarine {

enum class MessageIcon { Information, Warning, Error };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };  // closing a box by its close command answers Cancel

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer Show(const std::wstring& text, const std::wstring& title, MessageIcon icon,
                               MessageButtons buttons) = 0;
};

class EventPump {
public:
    virtual ~EventPump() = default;
    // Lets the platform handle the window events that are waiting, so windows repaint and stay usable.
    virtual void ProcessPendingEvents() = 0;
};

}  // namespace pellarine
