#pragma once
// A small window framework. A window (Form) is a table of controls, each with a name, a kind, an
// index in a control array, a container (the window, a tab page, a frame or a picture box), a place
// and size in twips and its initial properties (ControlTable.h); the order of the rows is the focus
// order. The form makes an object of its kind's class (platform/ui/kinds/) for every row at once,
// and the native windows of the rows on the current tab pages; a page's windows follow when the
// page is first made current, as a property sheet makes its pages. One window procedure forwards
// every message to the Form and Control objects (Control.h), which raise the events (onClick,
// onMouseDown, ...) that the windows bind to their handlers. The windows find their controls by
// name and kind (Get<TabControl>(L"SSTab1")), so a call of one kind cannot be made on another.
//
// This header is free of windows.h, so the windows' own code stays plain C++. The Win32 side lives
// in the framework's own files, listed in ARCHITECTURE.md.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FocusOrder.h"
#include "core/Status.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlTable.h"

namespace pellarine::ui {

struct NativeForm;
class CommandButton;
class OptionButton;

// A window built from a control table. Derive from it, bind handlers to the controls, and call
// Create; Create runs Load().
class Form {
public:
    Form();
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Creates the window (hidden, centred on the screen) and its controls, then runs Load().
    // `owner` makes it an owned window (shown above the owner, not in the task bar). The controls
    // of tab pages that are not current get their native windows when their page is first made
    // current (Control::SetCurrentTab); until then they keep every property set on them. When the
    // system refuses the window or one of its controls, nothing is left created, Load does not
    // run, and the failure says what and why.
    Status Create(const FormSpec& spec, std::span<const ControlSpec> controls, Form* owner = nullptr);
    bool IsCreated() const;
    Form* Owner() const { return owner_; }

    Control* FindControl(std::wstring_view name, int index = -1) const;
    // The control of that name and index. None is a fault in the window's own code, reported as a
    // program fault (platform/ProgramFault.h), which does not return.
    Control& Get(std::wstring_view name, int index = -1) const;
    // The control of that name and index as its kind `K` (a class of kinds/); none of that kind is
    // a program fault too.
    template <class K>
    K& Get(std::wstring_view name, int index = -1) const {
        Control* control = FindControl(name, index);
        K* typed = control ? control->As<K>() : nullptr;
        if (!typed) ReportNoSuchControl(K::kKindName, name, index);
        return *typed;
    }
    // Every member of the control array `name`, by index, as Get finds each.
    template <class K>
    void GetArray(std::wstring_view name, std::span<K*> members) const {
        for (std::size_t k = 0; k < members.size(); ++k) members[k] = &Get<K>(name, static_cast<int>(k));
    }
    // In table order, which is the focus order.
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    // The controls of the kind `K`, in table order.
    template <class K>
    std::vector<K*> ControlsOf() const {
        std::vector<K*> found;
        for (const auto& control : controls_) {
            if (K* typed = control->As<K>()) found.push_back(typed);
        }
        return found;
    }
    // The controls from the bottom of the stack to the top.
    const std::vector<Control*>& StackingOrder() const { return zOrder_; }

    void Show();
    void Hide();
    bool IsShown() const;
    // Shows the window modally over `owner`, which takes no input meanwhile; returns when the
    // window has been closed (Close, or the user's close command).
    void ShowModal(Form& owner);
    // The form ShowModal shows over this one, while it does; nullptr otherwise.
    Form* ModalForm() const { return modalForm_; }
    // Destroys the window and its controls; the object may be created again.
    void Close();

    void SetCaption(std::wstring_view caption);
    std::wstring Caption() const;
    Color BackColor() const { return backColor_; }

    // The one command button that Enter presses (nullptr: none). Making one the default takes
    // that state from the one before.
    void SetDefaultButton(CommandButton* button);
    CommandButton* DefaultButton() const { return defaultButton_; }

    // Enter: clicks the focused command button, else the default button when it is shown and
    // enabled. Escape: clicks the cancel button. Tab and Shift+Tab move the focus; the arrow keys
    // move within a group of option buttons. Ctrl+Tab and Ctrl+Shift+Tab make the next or the
    // previous shown tab of the window's tab control current, round the end, wherever the focus is.
    void PressEnter();
    void PressEscape();
    void PressCtrlTab(FocusDirection direction);
    void MoveFocus(FocusDirection direction);
    void MoveInOptionGroup(OptionButton& option, FocusDirection direction);

    // The window's dots per inch: the system's, or its monitor's (ChangeDpi). Every place and
    // font follows it from the twips of the table.
    int TwipsToPixelsX(int twips) const;
    int TwipsToPixelsY(int twips) const;
    int PixelsToTwipsX(int pixels) const;
    int PixelsToTwipsY(int pixels) const;

    // The native window, for callers that hand it to the platform; kNoWindow before it is made.
    WindowHandle NativeHandle() const;
    // The native part itself, for the framework's own files.
    NativeForm& Native() const { return *native_; }

    // Raised by the user's close command; when not set, the window just closes.
    std::function<void()> onUnload;
    // Raised when the system refuses a control of a tab page that is being made current: the page
    // before stays current, nothing of the refused page is left created, and a later change to it
    // tries again. The status says why, in the system's words.
    std::function<void(const Status& why)> onPageNotCreated;

    // Creates the native windows of the controls on the current tab pages that have none yet (the
    // framework calls it when a page is made current). On a refusal the windows made by this call
    // are destroyed again and the failure says why.
    Status CreateControlsOfCurrentPages();

    // Shows and hides the controls after a change of tab, visibility or container.
    void UpdateVisibility();

    // The window moved to a monitor of another DPI (WM_DPICHANGED): it takes the place the system
    // suggests, in screen pixels, and lays every control, font, picture and icon out again from
    // the table at `dpi`.
    struct PixelRect {
        int left = 0, top = 0, width = 0, height = 0;
    };
    void ChangeDpi(int dpi, const PixelRect& suggested);
    // The window's whole size (caption and edges included) at `dpi`, its client area the table's:
    // the size it asks for before such a move (WM_GETDPISCALEDSIZE).
    PixelRect FrameAtDpi(int dpi) const;

protected:
    virtual void Load() {}

private:
    Status CreateControls(std::span<const ControlSpec> table);
    Status CreateControl(Control& control);
    void DestroyControlWindow(Control& control);
    [[noreturn]] static void ReportNoSuchControl(std::wstring_view kind, std::wstring_view name, int index);
    void SetWindowIcons();
    void ComputeStackingOrder();
    void ApplyStackingOrder();
    void ReleaseControls();
    int IndexOf(const Control& control) const;  // its place in controls_, -1 for none
    std::vector<FocusCandidate> FocusCandidates() const;

    std::unique_ptr<NativeForm> native_;
    Form* owner_ = nullptr;
    Form* modalForm_ = nullptr;
    bool modal_ = false;
    Color backColor_ = SystemColor(kColorButtonFace);
    int dpiX_ = 96, dpiY_ = 96;
    int clientWidth_ = 0, clientHeight_ = 0;  // twips
    int iconResourceId_ = 0;
    std::vector<std::unique_ptr<Control>> controls_;  // in table order
    std::vector<Control*> zOrder_;                    // bottom to top
    CommandButton* defaultButton_ = nullptr;
};

// Runs the program's event loop (platform/ui/EventLoop.h) until a WM_QUIT arrives and returns its
// exit code; 1 when no more messages can be taken. (Closing the main window ends the program
// directly.)
int RunEventLoop();

}  // namespace pellarine::ui
