#include "platform/ui/ControlPainting.h"

#include <algorithm>

#include "platform/ui/NativeParts.h"

namespace pellarine::ui {
namespace {

COLORREF TextColorOf(const Control& c) {
    return c.Enabled() ? Resolve(c.ForeColor(), COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
}

// The colour that a control sees behind it: its container's background.
COLORREF BackdropColor(const Control& control) {
    const Control* container = control.Container();
    if (!container) return Resolve(control.Owner().BackColor(), COLOR_BTNFACE);
    if (container->Kind() == ControlKind::TabControl) return GetSysColor(COLOR_BTNFACE);
    if (container->BackColor()) return ResolveColor(*container->BackColor());
    return BackdropColor(*container);
}

// Paints, into `dc` whose origin is `control`'s top-left corner, what lies beneath it: the
// window's background and every painted control lower in the stack.
void PaintBackdrop(HDC dc, const Control& control) {
    const Form& form = control.Owner();
    const HWND window = WindowOf(control);
    RECT own;
    GetClientRect(window, &own);
    FillSolid(dc, own, Resolve(form.BackColor(), COLOR_BTNFACE));
    RECT ownOnForm = own;
    MapWindowPoints(window, WindowOf(form), reinterpret_cast<POINT*>(&ownOnForm), 2);
    for (const Control* below : form.StackingOrder()) {
        if (below == &control) break;
        const HWND belowWindow = WindowOf(*below);
        if (!belowWindow || !IsWindowVisible(belowWindow)) continue;
        RECT belowOnForm;
        GetClientRect(belowWindow, &belowOnForm);
        MapWindowPoints(belowWindow, WindowOf(form), reinterpret_cast<POINT*>(&belowOnForm), 2);
        RECT overlap;
        if (!IntersectRect(&overlap, &ownOnForm, &belowOnForm)) continue;
        if (below->Kind() == ControlKind::TabControl) {
            RECT page = belowOnForm;
            OffsetRect(&page, -ownOnForm.left, -ownOnForm.top);
            FillSolid(dc, page, GetSysColor(COLOR_BTNFACE));
        } else if (IsPainted(below->Kind()) && below->Kind() != ControlKind::Label) {
            win32::ScopedSaveDC saved(dc);
            IntersectClipRect(dc, overlap.left - ownOnForm.left, overlap.top - ownOnForm.top,
                              overlap.right - ownOnForm.left, overlap.bottom - ownOnForm.top);
            POINT origin;
            OffsetViewportOrgEx(dc, belowOnForm.left - ownOnForm.left, belowOnForm.top - ownOnForm.top, &origin);
            PaintControl(dc, *below);
        }
    }
}

void PaintLabel(HDC dc, const Control& c, RECT rect) {
    if (c.Transparent()) PaintBackdrop(dc, c);
    else FillSolid(dc, rect, BackgroundOf(c));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColorOf(c));
    win32::ScopedSelect font(dc, FontFor(c, c.Underlined()));
    UINT format = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
    if (c.Alignment() == TextAlign::Center) format |= DT_CENTER;
    if (c.Alignment() == TextAlign::Right) format |= DT_RIGHT;
    const std::wstring text = c.Text();
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

void PaintFrame(HDC dc, const Control& c, const RECT& rect) {
    FillSolid(dc, rect, BackgroundOf(c));
    win32::ScopedSelect font(dc, FontFor(c, false));
    SIZE textSize{};
    GetTextExtentPoint32W(dc, L"Ag", 2, &textSize);
    const std::wstring text = c.Text();
    RECT edge = rect;
    if (!text.empty()) edge.top += textSize.cy / 2;
    if (edge.bottom - edge.top < 2) edge.bottom = edge.top + 2;
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    if (text.empty()) return;
    SIZE caption{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &caption);
    const int left = c.Owner().TwipsToPixelsX(120);
    RECT textRect{left - 2, 0, std::min<LONG>(left + caption.cx + 2, rect.right - 2), textSize.cy};
    FillSolid(dc, textRect, BackgroundOf(c));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColorOf(c));
    RECT inner = textRect;
    inner.left += 2;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintPicture(HDC dc, const Control& c, const RECT& rect) {
    PaintBackdrop(dc, c);
    RECT inside = rect;
    const int border = c.BorderStyle() == Border::Single ? 2 : 0;
    if (border) {
        FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&inside, -1, -1);
    }
    NativeControl& native = c.Native();
    if (native.picture.kind == PictureKind::None && c.Picture().kind != PictureKind::None) {
        // Loaded when first painted, for the place it has (Form::CreateControl measured it) and the
        // window's DPI; a change of DPI lets go of it.
        PictureArea area{.width = rect.right - rect.left,
                         .height = rect.bottom - rect.top,
                         .border = border,
                         .dpiX = c.Owner().TwipsToPixelsX(1440),
                         .dpiY = c.Owner().TwipsToPixelsY(1440)};
        native.picture = LoadPicture(c.Picture(), area);
    }
    DrawPicture(dc, native.picture, inside);
}

void PaintPictureBox(HDC dc, const Control& c, const RECT& rect) {
    const NativeControl& native = c.Native();
    if (native.surface) {
        win32::MemoryDC source(dc);
        win32::ScopedSelect selected(source, native.surface.Get());
        BitBlt(dc, 0, 0, native.surfaceWidth, native.surfaceHeight, source, 0, 0, SRCCOPY);
    } else {
        FillSolid(dc, rect, BackgroundOf(c));
    }
    if (c.BorderStyle() == Border::Single) FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void PaintShape(HDC dc, const Control& c, const RECT& rect) {
    PaintBackdrop(dc, c);
    win32::UniqueBrush fill;
    if (c.FillColor()) fill.Reset(CreateSolidBrush(ResolveColor(*c.FillColor())));
    win32::UniquePen border;
    if (c.BorderColor()) border.Reset(CreatePen(PS_INSIDEFRAME, 1, ResolveColor(*c.BorderColor())));
    win32::ScopedSelect brush(dc, fill ? static_cast<HGDIOBJ>(fill.Get()) : GetStockObject(NULL_BRUSH));
    win32::ScopedSelect pen(dc, border ? static_cast<HGDIOBJ>(border.Get()) : GetStockObject(NULL_PEN));
    // A null pen leaves the right and bottom edge unpainted; widen the box to make up.
    const int extra = border ? 0 : 1;
    if (c.Shape() == ShapeStyle::RoundedRectangle) {
        const int radius = std::min(rect.right, rect.bottom) / 2;
        RoundRect(dc, 0, 0, rect.right + extra, rect.bottom + extra, radius, radius);
    } else {
        Rectangle(dc, 0, 0, rect.right + extra, rect.bottom + extra);
    }
}

}  // namespace

Color ResolveColor(Color color) {
    // The whole 24 bits are the index: one the system does not know gives black, never another colour.
    return pellarine::ResolveColor(color, [](std::uint32_t index) {
        return static_cast<Color>(GetSysColor(static_cast<int>(index)));
    });
}

COLORREF Resolve(std::optional<Color> color, int systemDefault) {
    if (!color) return GetSysColor(systemDefault);
    return static_cast<COLORREF>(ResolveColor(*color));
}

COLORREF BackgroundOf(const Control& control) {
    if (control.BackColor()) return ResolveColor(*control.BackColor());
    return BackdropColor(control);
}

// With the DC's own brush: an opaque ExtTextOut would make the system ready the DC's font first,
// which for a window's fresh DC costs more than the fill.
void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    const COLORREF before = SetDCBrushColor(dc, color);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, before);
}

void PaintControl(HDC dc, const Control& control) {
    RECT rect;
    GetClientRect(WindowOf(control), &rect);
    switch (control.Kind()) {
        case ControlKind::Label: PaintLabel(dc, control, rect); break;
        case ControlKind::Frame: PaintFrame(dc, control, rect); break;
        case ControlKind::Picture: PaintPicture(dc, control, rect); break;
        case ControlKind::PictureBox: PaintPictureBox(dc, control, rect); break;
        case ControlKind::Shape: PaintShape(dc, control, rect); break;
        default: break;
    }
}

HBRUSH ControlColors(const Form& form, HDC dc, HWND child) {
    Control* c = ControlOfWindow(form, child);
    if (!c) return GetSysColorBrush(COLOR_BTNFACE);
    COLORREF back;
    COLORREF fore;
    if (c->Kind() == ControlKind::TextBox) {
        back = Resolve(c->BackColor(), COLOR_WINDOW);
        fore = c->Enabled() ? Resolve(c->ForeColor(), COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    } else {
        back = BackgroundOf(*c);
        fore = Resolve(c->ForeColor(), COLOR_BTNTEXT);
    }
    SetTextColor(dc, fore);
    SetBkColor(dc, back);
    NativeControl& native = c->Native();
    if (!native.brush || native.brushColor != back) {
        native.brush.Reset(CreateSolidBrush(back));
        native.brushColor = back;
    }
    return native.brush.Get();
}

}  // namespace pellarine::ui
