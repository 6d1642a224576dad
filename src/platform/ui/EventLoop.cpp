/*
 * Moves messages from the calling thread's queue to their windows, either blocking until an end
 * condition or draining what already waits.
 */
#include "platform/ui/EventLoop.h"

namespace pellarine::win32 {

void DispatchWindowMessage(MSG& message) {
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    const bool wantsDialogKeys =
        root != nullptr && (GetWindowLongPtrW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
    // A message IsDialogMessageW accepts is already dispatched, so going on would handle it twice.
    if (wantsDialogKeys && IsDialogMessageW(root, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Win32EventPump::ProcessPendingEvents() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The peek removed the quit; returning at once keeps this loop from fetching the
            // reposted one forever.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        DispatchWindowMessage(message);
    }
}

BOOL NextMessage(MSG& message) { return GetMessageW(&message, nullptr, 0, 0); }

LoopResult RunMessages(const MessageSource& next, const std::function<bool()>& done) {
    // A blocked `next` delays this test: a condition turning true meanwhile is noticed only after
    // another message.
    while (!done()) {
        MSG message{};
        const BOOL got = next(message);
        if (got == 0) return {LoopEnd::Quit, static_cast<int>(message.wParam)};
        // -1: the message was not taken and is not to be read; another try would fail the same way.
        if (got < 0) return {LoopEnd::Failed, 0};
        DispatchWindowMessage(message);
    }
    return {};
}

}  // namespace pellarine::win32
