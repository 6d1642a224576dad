#pragma once
// How the core shows a message box: always through these functions, which go to the message boxes
// of the current services. A keyed message takes its title from the language file; its text is put
// together by the caller from the message's pieces and what the box is about.

#include <string>
#include <utility>

#include "core/MessageBoxes.h"
#include "core/Status.h"
#include "core/TextKeys.h"

namespace pellarine {

// A box's title: the title of a keyed message, looked up in the language file, or a title already
// in words. It is never a plain string, so a box's title and its text cannot change places.
class BoxTitle {
public:
    BoxTitle(const text::Message& message);  // implicit: a keyed box passes its message as it is
    static BoxTitle InWords(std::wstring title) { return BoxTitle(std::move(title)); }

    const std::wstring& Text() const { return text_; }

private:
    explicit BoxTitle(std::wstring text) : text_(std::move(text)) {}
    std::wstring text_;
};

// Shows a box through the message boxes of the current services.
MessageAnswer ShowMessage(const BoxTitle& title, const std::wstring& text, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok);

// Tells the player that a window could not be opened, with the system's reason.
void ShowWindowNotOpened(const Status& why);

}  // namespace pellarine
