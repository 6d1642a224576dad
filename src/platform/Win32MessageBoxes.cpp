/*
 * Translates the icon and button choices into a MessageBoxW style and the pressed button back into
 * a MessageAnswer.
 */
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
    // Without an owner no window would be disabled behind the box; this flag disables the thread's
    // top-level windows instead.
    if (owner == nullptr) style |= MB_TASKMODAL;
    const int answer = MessageBoxW(owner, text.c_str(), title.c_str(), style);
    // A failed call returns 0 and so counts as Cancel.
    return answer == IDOK ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace pellarine::win32
