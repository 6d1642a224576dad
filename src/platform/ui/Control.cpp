#include "platform/ui/Control.h"

#include <windows.h>

#include <algorithm>

#include "platform/ui/ControlInput.h"
#include "platform/ui/ControlPainting.h"
#include "platform/ui/NativeParts.h"
#include "platform/Win32WindowHandle.h"

namespace pellarine::ui {

Control::Control(Form& form, const ControlSpec& spec)
    : form_(form),
      name_(spec.name),
      index_(spec.index),
      kind_(spec.kind),
      page_(spec.page),
      place_(spec.place),
      inFront_(spec.inFront),
      visible_(spec.visible),
      text_(spec.text),
      tooltip_(spec.tooltip),
      foreColor_(spec.foreColor),
      backColor_(spec.backColor),
      fontFace_(spec.font.face),
      font_{fontFace_, spec.font.points, spec.font.bold},
      native_(std::make_unique<NativeControl>()) {}

Control::~Control() = default;

WindowHandle Control::NativeHandle() const { return win32::ToWindowHandle(native_->window); }

std::wstring Control::Text() const { return text_; }

void Control::SetText(std::wstring_view text) {
    text_ = text;
    if (native_->window) TextChanged();
}

void Control::TextChanged() {
    if (Traits().Painted()) InvalidateRect(native_->window, nullptr, FALSE);
    SetWindowTextW(native_->window, text_.c_str());
}

void Control::SetTooltip(std::wstring_view text) {
    tooltip_ = text;
    if (native_->toolRegistered) RegisterTooltip(*this);  // otherwise the first pointer movement over it does
}

void Control::SetVisible(bool visible) {
    visible_ = visible;
    form_.UpdateVisibility();
}

bool Control::IsShown() const {
    if (!visible_) return false;
    if (!container_) return true;
    return container_->ShowsPage(page_) && container_->IsShown();
}

void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (const HWND window = native_->window) {
        EnableWindow(window, enabled);
        InvalidateRect(window, nullptr, FALSE);
    }
}

void Control::SetForeColor(std::optional<Color> color) {
    foreColor_ = color;
    if (native_->window) InvalidateRect(native_->window, nullptr, TRUE);
}

void Control::SetBackColor(std::optional<Color> color) {
    backColor_ = color;
    BackColorChanged();
    if (native_->window) InvalidateRect(native_->window, nullptr, TRUE);
}

void Control::SetUnderlined(bool underline) {
    if (underline_ == underline) return;
    underline_ = underline;
    const HWND window = native_->window;
    if (!window) return;
    // Painted kinds take their font when they paint.
    if (!Traits().Painted()) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(*this, underline_)), TRUE);
    InvalidateRect(window, nullptr, FALSE);
}

void Control::SetFocus() {
    if (native_->window) ::SetFocus(native_->window);
}

bool Control::HasFocus() const { return native_->window && GetFocus() == native_->window; }

void Control::PerformClick() { RaiseClick(ClickSource::Keyboard); }

void Control::RaiseClick(ClickSource source) {
    Clicked();
    lastClickByMouse_ = source == ClickSource::Mouse;
    if (onClick) onClick();
}

void Control::Refresh() {
    if (const HWND window = native_->window) {
        InvalidateRect(window, nullptr, FALSE);
        // Paints at once instead of waiting for the message loop to get to WM_PAINT.
        UpdateWindow(window);
    }
}

// ---- What every kind does unless its own file says otherwise -------------------------------------

Control::PixelPlace Control::TablePlace(int widthTwips) const {
    // Absolute place in twips: each container adds its own place.
    int left = place_.left;
    int top = place_.top;
    for (const Control* up = container_; up; up = up->container_) {
        left += up->place_.left;
        top += up->place_.top;
    }
    PixelPlace place{.x = form_.TwipsToPixelsX(left), .y = form_.TwipsToPixelsY(top)};
    place.width = form_.TwipsToPixelsX(left + widthTwips) - place.x;
    place.height = form_.TwipsToPixelsY(top + place_.height) - place.y;
    return place;
}

Control::PixelPlace Control::WindowPlace() const { return TablePlace(); }

void Control::PlaceWindow(const PixelPlace& place) {
    const HWND window = native_->window;
    const int width = std::max(place.width, 0), height = std::max(place.height, 0);
    RECT now;
    GetWindowRect(window, &now);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
    if (now.left != place.x || now.top != place.y || now.right - now.left != width || now.bottom - now.top != height) {
        SetWindowPos(window, nullptr, place.x, place.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!Traits().Painted()) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(*this, underline_)), TRUE);
    if (IsWindowVisible(window)) InvalidateRect(window, nullptr, TRUE);
}

void Control::Place() { PlaceWindow(WindowPlace()); }

bool Control::Answer(WindowMessage&) { return false; }

void Control::Pressed(WindowMessage& message) {
    // Native buttons take the focus and capture the left button themselves.
    message.result = Traits().Painted() ? 0 : CallOwnProcedure(*this, message);
}

void Control::Reflected(WindowMessage& message) {
    if (message.message == WM_COMMAND && HIWORD(message.wParam) == BN_CLICKED && Traits().clicks == Clicks::Notified) {
        RaiseClick(native_->releasingMouse ? ClickSource::Mouse : ClickSource::Keyboard);
    }
}

void Control::Paint(const Canvas&) const {}

void Control::PaintBeneath(const Canvas&) const {}

Color Control::ContentsBackdrop() const {
    return backColor_ ? ResolveColor(*backColor_) : static_cast<Color>(BackdropColor(*this));
}

bool Control::ShowsPage(int) const { return true; }

TextColors Control::NativeColors() const {
    return {.back = BackgroundOf(*this), .text = Resolve(foreColor_, COLOR_BTNTEXT)};
}

}  // namespace pellarine::ui
