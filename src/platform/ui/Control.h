#pragma once
// One control of a window: its properties, set through it, and its events, raised through its
// callbacks. The native window behind it is its own NativeControl (platform/ui/NativeParts.h), which
// only the framework's files see. Free of windows.h.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/WindowHandle.h"
#include "platform/ui/ControlTable.h"

namespace pellarine::ui {

class Form;
struct NativeControl;

class Control {
public:
    Control(Form& form, const ControlSpec& spec);
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    std::wstring_view Name() const { return name_; }
    int Index() const { return index_; }
    ControlKind Kind() const { return kind_; }
    Form& Owner() const { return form_; }
    Control* Container() const { return container_; }
    int Page() const { return page_; }
    int FocusOrder() const { return focusOrder_; }
    bool InFront() const { return inFront_; }

    std::wstring Text() const;  // caption or text
    void SetText(std::wstring_view text);
    std::wstring Tooltip() const { return tooltip_; }
    void SetTooltip(std::wstring_view text);

    bool Visible() const { return visible_; }  // its own Visible property
    void SetVisible(bool visible);
    bool IsShown() const;  // visible, its page current and every container shown
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Option button selected, check box ticked. Selecting an option clears the others of its group.
    bool Value() const;
    void SetValue(bool value);

    std::optional<Color> ForeColor() const { return foreColor_; }
    void SetForeColor(std::optional<Color> color);
    std::optional<Color> BackColor() const { return backColor_; }
    void SetBackColor(std::optional<Color> color);
    bool Underlined() const { return underline_; }
    void SetUnderlined(bool underline);

    // Properties fixed by the table.
    bool Transparent() const { return transparent_; }
    Border BorderStyle() const { return border_; }
    TextAlign Alignment() const { return align_; }
    const FontSpec& Font() const { return font_; }
    PictureRef Picture() const { return picture_; }
    ShapeStyle Shape() const { return shape_; }
    std::optional<Color> FillColor() const { return fillColor_; }
    std::optional<Color> BorderColor() const { return borderColor_; }
    bool IsCancel() const { return isCancel_; }
    bool SizesToText() const { return autoSize_; }

    void SetFocus();
    bool HasFocus() const;
    // Clicks the control as the keyboard does (option buttons are selected, check boxes toggled).
    void PerformClick();
    // Raises onClick for a click that has happened (an option button becomes selected).
    void RaiseClick(ClickSource source);

    // Place and size in twips, relative to the container.
    TwipsRect Place() const { return place_; }

    // Tab control: pages are addressed by their indices whether or not their tabs are shown.
    // The captions of tabs 0, 1, ... at once: the strip is built again once, not once per tab.
    void SetTabCaptions(const std::vector<std::wstring>& captions);
    std::wstring TabCaption(int tab) const;
    int CurrentTab() const { return currentTab_; }
    // A change raises onTabClick, as the user's change does. A page whose controls the system
    // refuses to create does not become current (the form's onPageNotCreated says why).
    void SetCurrentTab(int tab);
    void SetTabVisible(int tab, bool visible);
    bool TabVisible(int tab) const;
    const std::vector<std::wstring>& TabCaptions() const { return tabCaptions_; }
    const std::vector<bool>& TabVisibility() const { return tabVisible_; }

    // Picture box drawing, in pixels of its inside; the drawing stays until cleared.
    double ScaleWidth() const;
    double ScaleHeight() const;
    void Clear();                                              // fills with the background colour
    void DrawLine(int x1, int y1, int x2, int y2, Color color);  // end point not drawn
    void DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled);  // both corners inside
    void Refresh();

    // The native window, for callers that hand it to the platform; kNoWindow before it is made.
    WindowHandle NativeHandle() const;
    // The native part itself, for the framework's own files.
    NativeControl& Native() const { return *native_; }

    // True when the last click came from a mouse release over the control, false when it came
    // from the keyboard (Enter on the default button, Space on the focused button) or from code.
    bool LastClickByMouse() const { return lastClickByMouse_; }

    std::function<void()> onClick;
    std::function<void(int previousTab)> onTabClick;
    std::function<void(const MouseEvent&)> onMouseDown;
    std::function<void(const MouseEvent&)> onMouseUp;
    std::function<void(const MouseEvent&)> onMouseMove;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

private:
    friend class Form;  // places the control in its container and makes its window from what it keeps

    Form& form_;
    std::wstring name_;
    int index_;
    ControlKind kind_;
    Control* container_ = nullptr;
    int page_;
    TwipsRect place_;
    int focusOrder_;
    bool inFront_;
    bool visible_;
    bool enabled_ = true;
    bool value_ = false;
    std::wstring text_;
    std::wstring tooltip_;
    std::optional<Color> foreColor_;
    std::optional<Color> backColor_;
    bool transparent_;
    Border border_;
    TextAlign align_;
    std::wstring fontFace_;  // holds the text that font_.face views
    FontSpec font_;
    PictureRef picture_;
    ShapeStyle shape_;
    std::optional<Color> fillColor_;
    std::optional<Color> borderColor_;
    bool isCancel_;
    bool autoSize_;
    bool underline_ = false;
    bool lastClickByMouse_ = false;
    // Tab control.
    std::vector<std::wstring> tabCaptions_;
    std::vector<bool> tabVisible_;
    int currentTab_ = 0;

    std::unique_ptr<NativeControl> native_;
};

}  // namespace pellarine::ui
