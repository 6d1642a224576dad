#include "platform/ui/kinds/Label.h"

#include "platform/ui/ControlPainting.h"
#include "platform/ui/NativeParts.h"

namespace pellarine::ui {
namespace {

// Painted, with the style bit the standard accessibility proxy reads: static text shown as it
// stands ('&' is no mnemonic).
constexpr KindTraits kLabel{.windowClass = kPaintedClass,
                            .style = SS_NOPREFIX,
                            .takesFocus = false,
                            .clicks = Clicks::OnRelease,
                            .accessibleAs = L"Static"};

// A label that takes the width of its text starts this wide, and stays so while it has none.
constexpr int kStartWidthTwips = 15;

}  // namespace

Label::Label(Form& form, const ControlSpec& spec)
    : Control(form, spec), transparent_(spec.transparent), align_(spec.align), sizesToText_(spec.place.width < 0) {}

const KindTraits& Label::Traits() const { return kLabel; }

Control::PixelPlace Label::WindowPlace() const {
    if (!sizesToText_) return TablePlace();
    PixelPlace place = TablePlace(kStartWidthTwips);
    if (!Text().empty()) place.width = TextWidth();
    return place;
}

void Label::Place() {
    const PixelPlace place = WindowPlace();
    PlaceWindow(place);
    if (sizesToText_ && !Text().empty()) SetPlaceWidth(Owner().PixelsToTwipsX(place.width));
}

void Label::TextChanged() {
    if (sizesToText_) SizeToText();
    Control::TextChanged();
}

// The width of its text in its font, measured on the screen's DC: the same on every DC of the
// screen, and there before the label's window is.
int Label::TextWidth() const {
    const std::wstring text = Text();
    SIZE size{};
    win32::ScopedGetDC dc(nullptr);
    win32::ScopedSelect font(dc, FontFor(*this, Underlined()));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void Label::SizeToText() {
    const HWND window = WindowOf(*this);
    const int width = TextWidth();
    RECT rect;
    GetClientRect(window, &rect);
    SetWindowPos(window, nullptr, 0, 0, width, rect.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetPlaceWidth(Owner().PixelsToTwipsX(width));
}

void Label::Paint(const Canvas& canvas) const {
    const HDC dc = canvas.dc;
    RECT rect;
    GetClientRect(WindowOf(*this), &rect);
    if (transparent_) PaintBackdrop(dc, *this);
    else FillSolid(dc, rect, BackgroundOf(*this));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColorOf(*this));
    win32::ScopedSelect font(dc, FontFor(*this, Underlined()));
    UINT format = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
    if (align_ == TextAlign::Center) format |= DT_CENTER;
    if (align_ == TextAlign::Right) format |= DT_RIGHT;
    const std::wstring text = Text();
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

}  // namespace pellarine::ui
