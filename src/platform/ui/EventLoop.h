#pragma once
// The event loop: the program's main loop, the loop of a modal window, and the pump that handles
// the pending events from inside a long handler. Every message goes to its window through
// DispatchWindowMessage.

#include <windows.h>

#include <functional>

#include "core/MessageBoxes.h"

namespace pellarine::win32 {

class Win32EventPump final : public EventPump {
public:
    // Handles every waiting message; a WM_QUIT met on the way is posted again for the main loop.
    void ProcessPendingEvents() override;
};

// Hands one message to its window: dialog keyboard handling (Tab, Enter for the default button,
// Escape) first when the message's top-level window has WS_EX_CONTROLPARENT, then translation and
// dispatch. The main loop and the event pump both go through here.
void DispatchWindowMessage(MSG& message);

// Where a loop takes its next message from, with GetMessageW's answer: GetMessageW itself, or a
// test's script.
using MessageSource = std::function<BOOL(MSG& message)>;
BOOL NextMessage(MSG& message);

// How a loop ended: `done` held, a WM_QUIT came (with its exit code), or taking the next message
// failed (GetMessageW's -1), which no further call would mend.
enum class LoopEnd { Done, Quit, Failed };
struct LoopResult {
    LoopEnd end = LoopEnd::Done;
    int exitCode = 0;  // the WM_QUIT's
};

// Takes and dispatches messages until `done` holds (checked before each one), a WM_QUIT arrives or
// the source fails.
LoopResult RunMessages(const MessageSource& next, const std::function<bool()>& done);

// The exit code of a program whose main loop could take no more messages.
inline constexpr int kEventLoopFailedExitCode = 1;

}  // namespace pellarine::win32
