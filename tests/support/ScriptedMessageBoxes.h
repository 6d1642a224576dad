#pragma once
// Message boxes answered from a script instead of by a person. Each answer may first change the
// world (insert a disc, try to close a window), as the user would before pressing the button. A box
// with no answer left is answered Cancel.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/MessageBoxes.h"
#include "host/HostServices.h"

namespace pellarine::testing {

class ScriptedMessageBoxes final : public MessageBoxes {
public:
    using Shown = host::RecordingMessageBoxes::Shown;
    struct Answer {
        MessageAnswer answer;
        std::function<void()> before;
    };

    MessageAnswer Show(const std::wstring& text, const std::wstring& title, MessageIcon icon,
                       MessageButtons buttons) override {
        shown.push_back({text, title, icon, buttons});
        if (script.empty()) return MessageAnswer::Cancel;
        Answer next = script.front();
        script.pop_front();
        if (next.before) next.before();
        return next.answer;
    }

    std::vector<std::wstring> Titles() const {
        std::vector<std::wstring> titles;
        for (const Shown& box : shown) titles.push_back(box.title);
        return titles;
    }

    std::vector<Shown> shown;
    std::deque<Answer> script;
};

}  // namespace pellarine::testing
