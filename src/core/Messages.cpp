#include "core/Messages.h"

#include "core/LanguageFile.h"
#include "core/Services.h"

namespace pellarine {

MessageAnswer ShowMessage(const text::Message& message, const std::wstring& text, MessageIcon icon,
                          MessageButtons buttons) {
    return ShowMessage(text, GetText(message.title), icon, buttons);
}

MessageAnswer ShowMessage(const std::wstring& text, const std::wstring& title, MessageIcon icon,
                          MessageButtons buttons) {
    return CurrentServices().messages->Show(text, title, icon, buttons);
}

void ShowWindowNotOpened(const Status& why) {
    ShowMessage(text::kErrorCreateWindow, GetText(text::kErrorCreateWindow.text) + L"\r\n\r\n" + why.detail(),
                MessageIcon::Error);
}

}  // namespace pellarine
