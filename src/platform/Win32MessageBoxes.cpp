#include "platform/Win32MessageBoxes.h"

namespace pellarine::win32 {

MessageAnswer Win32MessageBoxes::Show(const std::wstring& text, const std::wstring& title, MessageIcon icon,
                                      MessageButtons buttons) {
    UINT style = buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK;
    switch (icon) {
        case MessageIcon::Information: style |= MB_ICONINFORMATION; break;
        case MessageIcon::Warning: style |= MB_ICONWARNING; break;
        case MessageIcon::Error: style |= MB_ICONERROR; break;
    }
    HWND owner = GetActiveWindow();
    if (owner == nullptr) style |= MB_TASKMODAL;
    const int answer = MessageBoxW(owner, text.c_str(), title.c_str(), style);
    return answer == IDOK ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void DispatchWindowMessage(MSG& message) {
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    const bool wantsDialogKeys =
        root != nullptr && (GetWindowLongPtrW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
    if (wantsDialogKeys && IsDialogMessageW(root, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Win32EventPump::ProcessPendingEvents() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        DispatchWindowMessage(message);
    }
}

}  // namespace pellarine::win32
