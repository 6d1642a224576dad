#include "core/Messages.h"

#include "core/LanguageFile.h"
#include "core/Services.h"

namespace pellarine {

BoxTitle::BoxTitle(const text::Message& message) : text_(GetText(message.title)) {}

MessageAnswer ShowMessage(const BoxTitle& title, const std::wstring& text, MessageIcon icon, MessageButtons buttons) {
    return CurrentServices().messages->Show(text, title.Text(), icon, buttons);
}

void ShowWindowNotOpened(const Status& why) {
    ShowMessage(text::kErrorCreateWindow, GetText(text::kErrorCreateWindow.text) + L"\r\n\r\n" + why.detail(),
                MessageIcon::Error);
}

}  // namespace pellarine
