#include "platform/ui/NativeParts.h"

#include <cmath>

#include "platform/StartupMarks.h"
#include "platform/ui/Dpi.h"

namespace pellarine::ui {

NativeControl::~NativeControl() {
    if (!window) return;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (originalProc) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc));
    DestroyWindow(window);
}

Control* ControlOfWindow(const Form& form, HWND window) {
    if (!window) return nullptr;
    for (auto& c : form.Controls()) {
        if (WindowOf(*c) == window) return c.get();
    }
    return nullptr;
}

namespace {

HFONT CachedFontFor(const Control& control, bool underline, bool turned) {
    NativeForm& native = control.Owner().Native();
    const int dpiY = control.Owner().TwipsToPixelsY(1440);  // pixels per inch
    std::wstring face(control.Font().face);
    double points = control.Font().points;
    bool bold = control.Font().bold;
    if (face.empty()) {
        if (native.defaultFontFace.empty()) {
            const win32::FontsAndPicturesTime timed;
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof(metrics);
            SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
            native.defaultFontFace = metrics.lfMessageFont.lfFaceName;
            // The system gives the font in pixels at its own DPI, whatever the window's.
            native.defaultFontPoints = std::abs(metrics.lfMessageFont.lfHeight) * 72.0 / SystemDpi();
            native.defaultFontBold = metrics.lfMessageFont.lfWeight >= FW_BOLD;
        }
        face = native.defaultFontFace;
        points = native.defaultFontPoints;
        bold = native.defaultFontBold;
    }
    for (const CachedFont& cached : native.fonts) {
        if (cached.face == face && cached.points == points && cached.bold == bold && cached.underline == underline &&
            cached.turned == turned) {
            return cached.font.Get();
        }
    }
    const win32::FontsAndPicturesTime timed;
    LOGFONTW font{};
    font.lfHeight = -static_cast<LONG>(std::lround(points * dpiY / 72.0));
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = underline;
    if (turned) font.lfEscapement = font.lfOrientation = 2700;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    native.fonts.push_back(
        CachedFont{face, points, bold, underline, turned, win32::UniqueFont(CreateFontIndirectW(&font))});
    return native.fonts.back().font.Get();
}

}  // namespace

HFONT FontFor(const Control& control, bool underline) { return CachedFontFor(control, underline, false); }

HFONT TurnedFontFor(const Control& control) { return CachedFontFor(control, false, true); }

LRESULT CallOwnProcedure(const Control& control, const WindowMessage& m) {
    const WNDPROC original = control.Native().originalProc;
    return original ? CallWindowProcW(original, m.window, m.message, m.wParam, m.lParam)
                    : DefWindowProcW(m.window, m.message, m.wParam, m.lParam);
}

}  // namespace pellarine::ui
