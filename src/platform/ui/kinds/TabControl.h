#pragma once
// The tab control: pages, each with a tab on a strip the framework draws along the right edge
// (raised tabs, captions running down the strip, beside a raised page in the button-face colour;
// the same on every platform and theme), and the controls of each page, shown only while it is
// current. Painted by the framework, it keeps its own captions and selection, moves along the strip
// with the arrow keys, answers the tab control's messages (TCM_...) about its tabs and raises the
// accessibility events of the system's tab control for them; the strip's
// geometry is the core's (core/TabStripGeometry.h). Pages are addressed by their indices whether
// or not their tabs are shown; a position counts the shown tabs. It takes the focus; a change of
// page raises onTabClick. Free of windows.h.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace pellarine::ui {

class TabControl final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::TabControl;
    static constexpr std::wstring_view kKindName = L"TabControl";

    TabControl(Form& form, const ControlSpec& spec);

    // The captions of tabs 0, 1, ... at once: the strip is built again once, not once per tab.
    void SetTabCaptions(const std::vector<std::wstring>& captions);
    std::wstring TabCaption(int tab) const;
    const std::vector<std::wstring>& TabCaptions() const { return captions_; }
    int CurrentTab() const { return currentTab_; }
    // A change raises onTabClick, as the user's change does. A page whose controls the system
    // refuses to create does not become current (the form's onPageNotCreated says why).
    void SetCurrentTab(int tab);
    // A hidden tab leaves the strip; its page keeps its index.
    void SetTabVisible(int tab, bool visible);
    bool TabVisible(int tab) const;
    const std::vector<bool>& TabVisibility() const { return visible_; }
    // The strip: how many tabs it shows, the caption of the one at `position`, and the position it
    // shows selected (the current page's, -1 while that tab is hidden).
    int ShownTabCount() const;
    std::wstring ShownTabCaption(int position) const;
    int SelectedPosition() const { return selected_; }

    std::function<void(int previousTab)> onTabClick;

    const KindTraits& Traits() const override;
    bool Answer(WindowMessage& message) override;
    void Pressed(WindowMessage& message) override;
    void Paint(const Canvas& canvas) const override;
    void PaintBeneath(const Canvas& canvas) const override;
    Color ContentsBackdrop() const override;
    bool ShowsPage(int page) const override { return page == currentTab_; }

private:
    void ShowStrip();
    void Select(int position);
    void PickShownTab(int position);
    bool AnswerTabMessage(WindowMessage& message);

    std::vector<std::wstring> captions_;
    std::vector<bool> visible_;
    int currentTab_ = 0;
    int selected_ = 0;  // the position the strip shows selected; TCM_SETCURSEL may move it alone
};

}  // namespace pellarine::ui
