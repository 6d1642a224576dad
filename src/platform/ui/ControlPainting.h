#pragma once
// Painting that the kinds share: the colours a control sees behind it, what lies beneath a
// control that shows it (a transparent label, a picture, a shape), the colours native controls are
// told to use, and painting off screen. Each kind paints itself in its own file (kinds/). Part of
// the window framework.

#include <windows.h>

#include <optional>

#include "platform/ui/ControlTable.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/NativeParts.h"

namespace pellarine::ui {

class Control;
class Form;

// A colour value as GDI takes it; an unset one is the system colour `systemDefault`.
COLORREF Resolve(std::optional<Color> color, int systemDefault);

// The colour a control sees behind it: what its container shows its contents on, or the window's
// background.
COLORREF BackdropColor(const Control& control);

// The colour behind a control: its own background, else its backdrop.
COLORREF BackgroundOf(const Control& control);

// The colour of a control's text: its fore colour, grey while it is disabled.
COLORREF TextColorOf(const Control& control);

void FillSolid(HDC dc, const RECT& rect, COLORREF color);

// Paints, into `dc` whose origin is `control`'s top-left corner, what lies beneath it: the
// window's background and what shows of every control lower in the stack (PaintBeneath).
void PaintBackdrop(HDC dc, const Control& control);

// The background and text colour of a native control (WM_CTLCOLOR...): set on `dc`; the brush of
// the background is the result.
HBRUSH ControlColors(const Form& form, HDC dc, HWND child);

// The form's off-screen surface, ready for an area of `width` x `height` like `target`; false when
// it is in use or the system refuses it.
bool TakeOffscreenSurface(OffscreenSurface& surface, HDC target, int width, int height);

// `paint` draws `area` of `control` (in the coordinates of `dc`, whose origin is the control's
// top-left corner) off screen, which then shows on `dc` at once. The form's one surface serves
// every control: a memory DC and a bitmap made for each paint cost more than most paintings. Its
// state is saved and restored around each, so no paint sees what another left selected or set.
template <class Paint>
void PaintOffscreen(const Control& control, HDC dc, const RECT& area, Paint paint) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    OffscreenSurface& surface = control.Owner().Native().offscreen;
    if (!TakeOffscreenSurface(surface, dc, width, height)) {
        win32::OffscreenPaint offscreen(dc, area);
        paint(offscreen.Get());
        return;
    }
    const HDC offscreen = surface.dc->Get();
    {
        win32::ScopedSaveDC saved(offscreen);
        SetViewportOrgEx(offscreen, -area.left, -area.top, nullptr);
        paint(offscreen);
    }
    BitBlt(dc, area.left, area.top, width, height, offscreen, 0, 0, SRCCOPY);
    surface.inUse = false;
}

// The whole inside of the control.
template <class Paint>
void PaintOffscreen(const Control& control, HDC dc, Paint paint) {
    RECT inside;
    GetClientRect(WindowOf(control), &inside);
    PaintOffscreen(control, dc, inside, paint);
}

// For a control that paints all of itself, `paint` draws it whole on the DC it is given.
// WM_ERASEBKGND: outside the control's own WM_PAINT (a window shown or uncovered) it is painted
// on the background's DC and its update is done, so no WM_PAINT follows to get a DC once more.
template <class Paint>
void PaintForBackground(HWND window, NativeControl& native, HDC dc, Paint paint) {
    if (native.painting) return;
    paint(dc);
    ValidateRect(window, nullptr);
}

// WM_PAINT.
template <class Paint>
void PaintForUpdate(HWND window, NativeControl& native, Paint paint) {
    native.painting = true;
    PAINTSTRUCT ps;
    paint(BeginPaint(window, &ps));
    EndPaint(window, &ps);
    native.painting = false;
}

}  // namespace pellarine::ui
