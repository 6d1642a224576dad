#pragma once
// One control of a window: what every kind of control has (its row's name and place, text,
// visibility, colours, font, focus) and its events, raised through its callbacks. Each kind is a
// class of its own in platform/ui/kinds/ (a Label, a TabControl, ...), which holds what only that
// kind has and what the kind is to the framework: the window it is made as, how it is placed and
// painted, what it answers. The native window behind a control is its own NativeControl
// (platform/ui/NativeParts.h), which only the framework's files see. Free of windows.h.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/WindowHandle.h"
#include "platform/ui/ControlTable.h"

namespace pellarine::ui {

class Form;
// The framework's own types, which only its files see (NativeParts.h).
struct NativeControl;  // the control's window and what every kind keeps of Win32
struct KindTraits;     // what a kind is to the framework: its window class, focus, clicks
struct WindowMessage;  // a message to the control's window, and the answer to it
struct Canvas;         // a device context whose origin is the control's top-left corner
struct TextColors;     // the background and text colour a native control is told to use

class Control {
public:
    Control(Form& form, const ControlSpec& spec);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    std::wstring_view Name() const { return name_; }
    int Index() const { return index_; }
    ControlKind Kind() const { return kind_; }
    Form& Owner() const { return form_; }
    Control* Container() const { return container_; }
    int Page() const { return page_; }
    bool InFront() const { return inFront_; }

    // The control as the kind `K` (a class of kinds/), or nullptr when it is another kind.
    template <class K>
    K* As() {
        return kind_ == K::kKind ? static_cast<K*>(this) : nullptr;
    }
    template <class K>
    const K* As() const {
        return kind_ == K::kKind ? static_cast<const K*>(this) : nullptr;
    }

    virtual std::wstring Text() const;  // caption or text
    void SetText(std::wstring_view text);
    std::wstring Tooltip() const { return tooltip_; }
    void SetTooltip(std::wstring_view text);

    bool Visible() const { return visible_; }  // its own Visible property
    void SetVisible(bool visible);
    bool IsShown() const;  // visible, its page current and every container shown
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::optional<Color> ForeColor() const { return foreColor_; }
    void SetForeColor(std::optional<Color> color);
    std::optional<Color> BackColor() const { return backColor_; }
    void SetBackColor(std::optional<Color> color);
    const FontSpec& Font() const { return font_; }  // fixed by the table
    bool Underlined() const { return underline_; }
    void SetUnderlined(bool underline);

    void SetFocus();
    bool HasFocus() const;
    // Clicks the control as the keyboard does (an option button is selected, a check box toggled).
    virtual void PerformClick();
    // Raises onClick for a click that has happened (an option button becomes selected).
    void RaiseClick(ClickSource source);
    // True when the last click came from a mouse release over the control, false when it came
    // from the keyboard (Enter on the default button, Space on the focused button) or from code.
    bool LastClickByMouse() const { return lastClickByMouse_; }

    // Place and size in twips, relative to the container.
    TwipsRect Place() const { return place_; }

    void Refresh();  // paints it now

    // The native window, for callers that hand it to the platform; kNoWindow before it is made.
    WindowHandle NativeHandle() const;

    // Raised by the kinds that click (command buttons, option buttons, check boxes, and the
    // painted labels, frames, pictures and picture boxes on a release of the left button).
    std::function<void()> onClick;
    std::function<void(const MouseEvent&)> onMouseDown;
    std::function<void(const MouseEvent&)> onMouseUp;
    std::function<void(const MouseEvent&)> onMouseMove;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

    // ---- For the framework's own files: what the kind is, which its file in kinds/ says ----
    NativeControl& Native() const { return *native_; }
    virtual const KindTraits& Traits() const = 0;
    // After its window is made (before it is placed): what the window takes from the control.
    virtual void Made() {}
    // Puts its window where its row says at the form's DPI, with what hangs on the DPI (font,
    // picture, drawing surface, width of its text): once it is made, and after a change of DPI.
    virtual void Place();
    // Its own answer to a message to its window, before the framework's shared handling of the
    // mouse, the keyboard and the focus (ControlInput.h); false leaves the message to that.
    virtual bool Answer(WindowMessage& message);
    // A press of a mouse button, after the framework noted it: the native control's own handling
    // for native kinds; painted kinds take it silently.
    virtual void Pressed(WindowMessage& message);
    // A command or notification that its native window sent the form (WM_COMMAND, WM_NOTIFY).
    virtual void Reflected(WindowMessage& message);
    // Paints it whole (the kinds the framework paints).
    virtual void Paint(const Canvas& canvas) const;
    // What shows of it beneath a transparent control over it: nothing, unless the kind says.
    virtual void PaintBeneath(const Canvas& canvas) const;
    // The colour the controls it holds see behind them.
    virtual Color ContentsBackdrop() const;
    // Whether it shows the controls on `page` of it (a tab control: only its current page's).
    virtual bool ShowsPage(int page) const;
    // The colours its native window is told to paint with (WM_CTLCOLOR...).
    virtual TextColors NativeColors() const;

protected:
    // Its place in pixels of the form's inside at the form's DPI, from its row and its containers'
    // (or with another width in twips).
    struct PixelPlace {
        int x = 0, y = 0, width = 0, height = 0;
    };
    PixelPlace TablePlace() const { return TablePlace(place_.width); }
    PixelPlace TablePlace(int widthTwips) const;
    // Where its window goes at the form's DPI: its row's place, or what its kind makes of it (a
    // picture's own size, a label's text width). The window is made there.
    virtual PixelPlace WindowPlace() const;
    // Moves its window there (when it is elsewhere), gives a native window its font and has a
    // window on the screen painted again (one that is not is painted whole when it is shown).
    void PlaceWindow(const PixelPlace& place);
    void SetPlaceWidth(int twips) { place_.width = twips; }
    // The text changed: a painted window is painted again, and every window carries the text as its
    // window text (WM_GETTEXT, accessibility).
    virtual void TextChanged();
    // A click is about to be raised.
    virtual void Clicked() {}
    // The background colour changed (before the window is painted again).
    virtual void BackColorChanged() {}

private:
    friend class Form;  // places the control in its container

    Form& form_;
    std::wstring name_;
    int index_;
    ControlKind kind_;
    Control* container_ = nullptr;
    int page_;
    TwipsRect place_;
    bool inFront_;
    bool visible_;
    bool enabled_ = true;
    std::wstring text_;
    std::wstring tooltip_;
    std::optional<Color> foreColor_;
    std::optional<Color> backColor_;
    std::wstring fontFace_;  // holds the text that font_.face views
    FontSpec font_;
    bool underline_ = false;
    bool lastClickByMouse_ = false;

    std::unique_ptr<NativeControl> native_;
};

}  // namespace pellarine::ui
