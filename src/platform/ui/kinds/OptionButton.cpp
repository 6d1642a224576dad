#include "platform/ui/kinds/OptionButton.h"

#include "platform/ui/NativeParts.h"

namespace pellarine::ui {
namespace {

// BS_RADIOBUTTON, not the automatic one: the group is the framework's (SetValue).
constexpr KindTraits kOptionButton{.windowClass = L"BUTTON",
                                   .style = WS_TABSTOP | BS_RADIOBUTTON,
                                   .takesFocus = true,
                                   .clicks = Clicks::Notified};

void ShowSelected(HWND window, bool selected) {
    if (window) SendMessageW(window, BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

const KindTraits& OptionButton::Traits() const { return kOptionButton; }

void OptionButton::SetValue(bool selected) {
    selected_ = selected;
    if (selected) {
        for (OptionButton* other : Owner().ControlsOf<OptionButton>()) {
            if (other != this && other->Container() == Container() && other->Page() == Page() && other->selected_) {
                other->selected_ = false;
                ShowSelected(WindowOf(*other), false);
            }
        }
    }
    ShowSelected(WindowOf(*this), selected);
}

void OptionButton::Made() {
    if (selected_) ShowSelected(WindowOf(*this), true);
}

bool OptionButton::Answer(WindowMessage& message) {
    if (message.message != WM_KEYDOWN) return false;
    const WPARAM key = message.wParam;
    if (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT) return false;
    Owner().MoveInOptionGroup(*this,
                              key == VK_UP || key == VK_LEFT ? FocusDirection::Backward : FocusDirection::Forward);
    message.result = 0;
    return true;
}

}  // namespace pellarine::ui
