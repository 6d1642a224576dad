#pragma once
// How the core shows a message box: always through these functions, which go to the message boxes
// of the current services. A keyed message takes its title from the language file; its text is put
// together by the caller from the message's pieces and what the box is about.

#include <string>

#include "core/MessageBoxes.h"
#include "core/Status.h"
#include "core/TextKeys.h"

namespace pellarine {

// A box whose title is the text of `message.title`.
MessageAnswer ShowMessage(const text::Message& message, const std::wstring& text, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok);

// A box whose title is already text: the messages that cannot come from the language file, and
// those whose title was looked up beforehand.
MessageAnswer ShowMessage(const std::wstring& text, const std::wstring& title, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok);

// Tells the player that a window could not be opened, with the system's reason.
void ShowWindowNotOpened(const Status& why);

}  // namespace pellarine
