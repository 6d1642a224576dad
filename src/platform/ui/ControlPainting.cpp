#include "platform/ui/ControlPainting.h"

#include <algorithm>

#include "platform/ui/NativeParts.h"

namespace pellarine::ui {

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

COLORREF BackdropColor(const Control& control) {
    const Control* container = control.Container();
    if (!container) return Resolve(control.Owner().BackColor(), COLOR_BTNFACE);
    return static_cast<COLORREF>(container->ContentsBackdrop());
}

COLORREF BackgroundOf(const Control& control) {
    if (control.BackColor()) return ResolveColor(*control.BackColor());
    return BackdropColor(control);
}

COLORREF TextColorOf(const Control& c) {
    return c.Enabled() ? Resolve(c.ForeColor(), COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
}

// With the DC's own brush: an opaque ExtTextOut would make the system ready the DC's font first,
// which for a window's fresh DC costs more than the fill.
void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    const COLORREF before = SetDCBrushColor(dc, color);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, before);
}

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
        win32::ScopedSaveDC saved(dc);
        IntersectClipRect(dc, overlap.left - ownOnForm.left, overlap.top - ownOnForm.top,
                          overlap.right - ownOnForm.left, overlap.bottom - ownOnForm.top);
        POINT origin;
        OffsetViewportOrgEx(dc, belowOnForm.left - ownOnForm.left, belowOnForm.top - ownOnForm.top, &origin);
        below->PaintBeneath(Canvas{dc});
    }
}

bool TakeOffscreenSurface(OffscreenSurface& surface, HDC target, int width, int height) {
    if (surface.inUse) return false;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!surface.dc) {
        surface.dc = std::make_unique<win32::MemoryDC>(target);
        if (!surface.dc->Get()) {
            surface.dc.reset();
            return false;
        }
    }
    if (width > surface.width || height > surface.height) {
        const int grownWidth = std::max(width, surface.width), grownHeight = std::max(height, surface.height);
        win32::UniqueBitmap grown(CreateCompatibleBitmap(target, grownWidth, grownHeight));
        if (!grown) return false;
        SelectObject(surface.dc->Get(), grown.Get());  // the bitmap before is no longer selected
        surface.bitmap = std::move(grown);
        surface.width = grownWidth;
        surface.height = grownHeight;
    }
    surface.inUse = true;
    return true;
}

HBRUSH ControlColors(const Form& form, HDC dc, HWND child) {
    Control* c = ControlOfWindow(form, child);
    if (!c) return GetSysColorBrush(COLOR_BTNFACE);
    const TextColors colors = c->NativeColors();
    SetTextColor(dc, colors.text);
    SetBkColor(dc, colors.back);
    NativeControl& native = c->Native();
    if (!native.brush || native.brushColor != colors.back) {
        native.brush.Reset(CreateSolidBrush(colors.back));
        native.brushColor = colors.back;
    }
    return native.brush.Get();
}

}  // namespace pellarine::ui
