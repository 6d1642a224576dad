/*
 * Keeps a control's properties in members and passes them on to its native window once there is
 * one. Property setters store the value first and then touch the window, so they also work before
 * it exists. Text boxes and check boxes are read back from the window, where the user may have
 * changed them. Page changes go through the form, which creates the page's controls and updates
 * visibility. Picture box drawing goes to a surface held by NativeControl, apart from the window.
 */
#include "platform/ui/Control.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "core/TabStripGeometry.h"
#include "platform/ui/ControlInput.h"
#include "platform/ui/ControlPainting.h"
#include "platform/ui/NativeParts.h"
#include "platform/ui/TabStrip.h"
#include "platform/Win32WindowHandle.h"

namespace pellarine::ui {

// Members are initialised in the order Control.h declares them, so fontFace_ exists before font_
// views it. The control can be neither copied nor moved, which keeps that view valid. A label
// whose table width is negative sizes itself to its text. native_ is never null from here on; what
// the other methods test is the window inside it.
Control::Control(Form& form, const ControlSpec& spec)
    : form_(form),
      name_(spec.name),
      index_(spec.index),
      kind_(spec.kind),
      page_(spec.page),
      place_(spec.place),
      focusOrder_(spec.focusOrder),
      inFront_(spec.inFront),
      visible_(spec.visible),
      text_(spec.text),
      tooltip_(spec.tooltip),
      foreColor_(spec.foreColor),
      backColor_(spec.backColor),
      transparent_(spec.transparent),
      border_(spec.border),
      align_(spec.align),
      fontFace_(spec.font.face),
      font_{fontFace_, spec.font.points, spec.font.bold},
      picture_(spec.picture),
      shape_(spec.shape),
      fillColor_(spec.fillColor),
      borderColor_(spec.borderColor),
      isCancel_(spec.isCancel),
      autoSize_(spec.kind == ControlKind::Label && spec.place.width < 0),
      native_(std::make_unique<NativeControl>()) {
    if (kind_ == ControlKind::TabControl) {
        tabCaptions_.assign(static_cast<std::size_t>(spec.tabCount), std::wstring());
        tabVisible_.assign(static_cast<std::size_t>(spec.tabCount), true);
    }
}

Control::~Control() = default;

WindowHandle Control::NativeHandle() const { return win32::ToWindowHandle(native_->window); }

std::wstring Control::Text() const {
    const HWND window = native_->window;
    if (kind_ == ControlKind::TextBox && window) {
        const int length = GetWindowTextLengthW(window);
        // One more than the length, for the terminating null: "abc" needs 4 characters, and the
        // resize below cuts the string back to 3.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(window, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        return text;
    }
    return text_;
}

void Control::SetText(std::wstring_view text) {
    text_ = text;
    const HWND window = native_->window;
    if (!window) return;
    if (IsPainted(kind_)) {
        if (autoSize_) {
            SIZE size{};
            {
                win32::ScopedGetDC dc(window);
                // Declared after dc, so the old font is selected back before the device context is
                // released.
                win32::ScopedSelect font(dc, FontFor(*this, underline_));
                GetTextExtentPoint32W(dc, text_.c_str(), static_cast<int>(text_.size()), &size);
            }
            RECT rect;
            GetClientRect(window, &rect);
            SetWindowPos(window, nullptr, 0, 0, size.cx, rect.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            place_.width = form_.PixelsToTwipsX(size.cx);
        }
        InvalidateRect(window, nullptr, FALSE);
    }
    // Painted controls keep their caption as window text as well (WM_GETTEXT, accessibility).
    if (kind_ != ControlKind::TabControl) SetWindowTextW(window, text_.c_str());
}

void Control::SetTooltip(std::wstring_view text) {
    tooltip_ = text;
    if (native_->toolRegistered) RegisterTooltip(*this);  // otherwise the first pointer movement over it does
}

void Control::SetVisible(bool visible) {
    visible_ = visible;
    form_.UpdateVisibility();
}

// Walks up the containers. A control on page 1 of a tab control whose current page is 0 is not
// shown, even if its own visible_ is true.
bool Control::IsShown() const {
    if (!visible_) return false;
    if (!container_) return true;
    if (container_->kind_ == ControlKind::TabControl && page_ != container_->currentTab_) return false;
    return container_->IsShown();
}

void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (const HWND window = native_->window) {
        EnableWindow(window, enabled);
        InvalidateRect(window, nullptr, FALSE);
    }
}

// With a window, a check box answers from its native state; value_ holds only what SetValue last
// stored.
bool Control::Value() const {
    if (kind_ == ControlKind::CheckBox && native_->window) {
        return SendMessageW(native_->window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    return value_;
}

void Control::SetValue(bool value) {
    value_ = value;
    if (kind_ == ControlKind::OptionButton && value) {
        // A group is the option buttons with the same container and page. If A is selected among
        // A, B and C, selecting B clears A and sends C nothing. Setting an option to false selects
        // no other in its place.
        for (auto& other : form_.Controls()) {
            if (other.get() != this && other->kind_ == ControlKind::OptionButton && other->container_ == container_ &&
                other->page_ == page_ && other->value_) {
                other->value_ = false;
                if (const HWND window = other->native_->window) SendMessageW(window, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
    }
    if (native_->window && (kind_ == ControlKind::OptionButton || kind_ == ControlKind::CheckBox)) {
        SendMessageW(native_->window, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void Control::SetForeColor(std::optional<Color> color) {
    foreColor_ = color;
    if (native_->window) InvalidateRect(native_->window, nullptr, TRUE);
}

void Control::SetBackColor(std::optional<Color> color) {
    backColor_ = color;
    // Discards the drawing too: the whole surface is filled again, after the new colour is stored.
    if (kind_ == ControlKind::PictureBox) Clear();
    if (native_->window) InvalidateRect(native_->window, nullptr, TRUE);
}

void Control::SetUnderlined(bool underline) {
    if (underline_ == underline) return;
    underline_ = underline;
    const HWND window = native_->window;
    if (!window) return;
    // A native control draws with the font it was last sent; a painted one needs only the repaint.
    if (!IsPainted(kind_)) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(*this, underline_)), TRUE);
    InvalidateRect(window, nullptr, FALSE);
}

void Control::SetFocus() {
    if (native_->window) ::SetFocus(native_->window);
}

bool Control::HasFocus() const { return native_->window && GetFocus() == native_->window; }

// The value changes before onClick runs, so the handler sees the new state. RaiseClick selects an
// option button again, which changes nothing more.
void Control::PerformClick() {
    if (kind_ == ControlKind::OptionButton) SetValue(true);
    if (kind_ == ControlKind::CheckBox) SetValue(!Value());
    RaiseClick(ClickSource::Keyboard);
}

void Control::RaiseClick(ClickSource source) {
    if (kind_ == ControlKind::OptionButton) SetValue(true);
    lastClickByMouse_ = source == ClickSource::Mouse;
    if (onClick) onClick();
}

// ---- Tab control ---------------------------------------------------------------------------------

void Control::SetTabCaptions(const std::vector<std::wstring>& captions) {
    // Surplus captions are ignored, and tabs without a new one keep theirs: two captions for three
    // tabs leave tab 2 as it was.
    for (std::size_t tab = 0; tab < captions.size() && tab < tabCaptions_.size(); ++tab) tabCaptions_[tab] = captions[tab];
    RebuildTabStrip(*this);
}

std::wstring Control::TabCaption(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(tabCaptions_.size())) return {};
    return tabCaptions_[static_cast<std::size_t>(tab)];
}

void Control::SetCurrentTab(int tab) {
    if (tab < 0 || tab >= static_cast<int>(tabCaptions_.size())) return;
    const int previous = currentTab_;
    // Set before the call below, because the form creates the controls of the pages that are
    // current; a failure puts the old page back.
    currentTab_ = tab;
    if (Status created = form_.CreateControlsOfCurrentPages(); !created) {
        currentTab_ = previous;
        RebuildTabStrip(*this);  // the strip shows the page that stays, not the one clicked
        if (form_.onPageNotCreated) form_.onPageNotCreated(created);
        return;
    }
    // The tab the strip already shows selected needs no new strip.
    const bool selected = tab == previous && native_->window && !native_->stripStale &&
                          SendMessageW(native_->window, TCM_GETCURSEL, 0, 0) == PositionOfPage(tabVisible_, tab).value_or(-1);
    // TCM_GETCURSEL gives a position in the strip, not a page index, hence the conversion through
    // tabVisible_. A move to a different page rebuilds the strip in every case, since selected
    // requires tab to equal previous.
    if (!selected) RebuildTabStrip(*this);
    form_.UpdateVisibility();
    // Raised last, when the new page is in place; choosing the current page again raises nothing.
    if (tab != previous && onTabClick) onTabClick(previous);
}

void Control::SetTabVisible(int tab, bool visible) {
    if (tab < 0 || tab >= static_cast<int>(tabVisible_.size())) return;
    tabVisible_[static_cast<std::size_t>(tab)] = visible;
    RebuildTabStrip(*this);
}

bool Control::TabVisible(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(tabVisible_.size())) return false;
    return tabVisible_[static_cast<std::size_t>(tab)];
}

// ---- Picture box drawing -------------------------------------------------------------------------

double Control::ScaleWidth() const { return native_->surfaceWidth; }
double Control::ScaleHeight() const { return native_->surfaceHeight; }

namespace {

// Draws on a picture box's surface for as long as it lives.
class SurfaceDC {
public:
    // select_ is declared after dc_ and so is undone first, which frees the bitmap before its
    // device context goes. A bitmap can be selected into only one device context at a time, so
    // keep this object short-lived.
    explicit SurfaceDC(const NativeControl& native) : dc_(nullptr), select_(dc_, native.surface.Get()) {}
    operator HDC() const { return dc_; }

private:
    win32::MemoryDC dc_;
    win32::ScopedSelect select_;
};

}  // namespace

void Control::Clear() {
    if (!native_->surface) return;
    {
        SurfaceDC dc(*native_);
        const RECT rect{0, 0, native_->surfaceWidth, native_->surfaceHeight};
        FillSolid(dc, rect, BackgroundOf(*this));
    }
    if (native_->window) InvalidateRect(native_->window, nullptr, FALSE);
}

// Changes only the surface, as DrawBox does: neither invalidates the window, so call Refresh to
// show the result. Before the surface exists, the call is dropped.
void Control::DrawLine(int x1, int y1, int x2, int y2, Color color) {
    if (!native_->surface) return;
    SurfaceDC dc(*native_);
    win32::UniquePen pen(CreatePen(PS_SOLID, 1, ResolveColor(color)));
    win32::ScopedSelect selected(dc, pen.Get());
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void Control::DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled) {
    if (!native_->surface) return;
    SurfaceDC dc(*native_);
    // The corners may come in any order, and the 1 is added because GDI leaves out a rectangle's
    // right and bottom edges. Corners (5,2) and (1,4) give {1, 2, 6, 5}, which covers columns 1 to
    // 5 and rows 2 to 4.
    const RECT rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    if (filled) {
        FillSolid(dc, rect, ResolveColor(color));
    } else {
        win32::UniqueBrush brush(CreateSolidBrush(ResolveColor(color)));
        FrameRect(dc, &rect, brush.Get());
    }
}

void Control::Refresh() {
    if (const HWND window = native_->window) {
        InvalidateRect(window, nullptr, FALSE);
        // Paints at once instead of waiting for the message loop to get to WM_PAINT.
        UpdateWindow(window);
    }
}

}  // namespace pellarine::ui
