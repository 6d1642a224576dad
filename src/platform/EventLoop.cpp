/*
 * Takes messages from the thread's queue, either those waiting now or until a condition holds, and
 * sends them through one dispatcher, which the modal loop of a form shares.
 */
#include "platform/EventLoop.h"

#include "platform/Form.h"

namespace pellarine::win32 {

void DispatchWindowMessage(MSG& message) {
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    const bool wantsDialogKeys =
        root != nullptr && (GetWindowLongPtrW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
    // IsDialogMessageW translates and dispatches what it handles, so doing it again would deliver
    // the message twice.
    if (wantsDialogKeys && IsDialogMessageW(root, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Win32EventPump::ProcessPendingEvents() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Put back, so that the outer loop sees the quit and ends too.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        DispatchWindowMessage(message);
    }
}

BOOL NextMessage(MSG& message) { return GetMessageW(&message, nullptr, 0, 0); }

std::optional<int> RunMessages(const MessageSource& next, const std::function<bool()>& done) {
    MSG message{};
    while (!done()) {
        // Zero means WM_QUIT and -1 a failure; both end the loop.
        if (next(message) <= 0) return static_cast<int>(message.wParam);
        DispatchWindowMessage(message);
    }
    return std::nullopt;
}

}  // namespace pellarine::win32

namespace pellarine::ui {

int RunEventLoop() { return win32::RunMessages(win32::NextMessage, [] { return false; }).value_or(0); }

}  // namespace pellarine::ui
