#pragma once
// The native side of the window framework: what every Control and Form holds of Win32 (their
// windows, brushes and fonts, the state of the mouse over them), what a kind of control is to the
// framework (KindTraits), and the few helpers that all of the framework's files share. Only the
// framework's own .cpp files include it.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/GdiObjects.h"

namespace pellarine::ui {

// The window class of the kinds the framework paints itself (WindowProcedures.cpp).
inline constexpr wchar_t kPaintedClass[] = L"PellarinePainted";

// How a kind of control raises onClick.
enum class Clicks {
    None,          // never
    Notified,      // when its native button tells the form (BN_CLICKED): a mouse click, Space
    OnRelease,     // painted kinds: a release of the left button inside it after a press on it
};

// What a kind of control is to the framework; each kind's file in kinds/ gives its own.
struct KindTraits {
    const wchar_t* windowClass;  // a native class, or kPaintedClass: the framework paints it
    DWORD style = 0;             // beside WS_CHILD and WS_CLIPSIBLINGS
    DWORD exStyle = 0;
    bool takesFocus = false;
    Clicks clicks = Clicks::None;
    // Painted kinds: the native class whose standard accessibility proxy answers for it (its
    // style bits say what the proxy reads); nullptr: it answers as a plain window.
    const wchar_t* accessibleAs = nullptr;

    bool Painted() const { return windowClass == kPaintedClass; }
};

// A message to a control's window; `result` is the answer when it is handled.
struct WindowMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
};

// A device context to paint a control on, its origin the control's top-left corner.
struct Canvas {
    HDC dc;
};

struct TextColors {
    COLORREF back;
    COLORREF text;
};

// The native part of a control, owned by its Control.
struct NativeControl {
    NativeControl() = default;
    ~NativeControl();  // destroys the window when it is still there
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    HWND window = nullptr;
    WNDPROC originalProc = nullptr;  // the native class's own procedure (subclassed controls)
    win32::UniqueBrush brush;        // the background brush handed to the native control
    COLORREF brushColor = 0;         // the colour that brush was made in
    int buttonsDown = 0;             // MouseButtons pressed on it and not released yet
    bool releasingMouse = false;     // inside the native control's handling of a button release
    bool toolRegistered = false;     // handed to the window's tooltip
    bool painting = false;           // inside its own WM_PAINT (painted kinds, the tab control)
};

// A font of the window, made once for each face, size, weight, underline and direction asked for.
struct CachedFont {
    std::wstring face;
    double points = 0;
    bool bold = false;
    bool underline = false;
    bool turned = false;  // runs down, turned a quarter clockwise (the tab strip's captions)
    win32::UniqueFont font;
};

// The window's surface for painting its controls off screen (PaintOffscreen, ControlPainting.h):
// a memory DC and a bitmap made on first use, as large as the largest area painted on it so far.
struct OffscreenSurface {
    win32::UniqueBitmap bitmap;
    std::unique_ptr<win32::MemoryDC> dc;  // goes before the bitmap selected into it
    int width = 0, height = 0;
    bool inUse = false;  // a paint inside another gets a surface of its own
};

// The native part of a window, owned by its Form.
struct NativeForm {
    HWND window = nullptr;
    win32::UniqueWindow tooltip;  // made when a control first needs it
    win32::UniqueIcon icon, smallIcon;
    OffscreenSurface offscreen;
    std::vector<CachedFont> fonts;
    std::wstring defaultFontFace;  // the platform's message font, read once
    double defaultFontPoints = 0;
    bool defaultFontBold = false;
    Control* lastFocus = nullptr;  // gets the focus back when the window is activated again
};

inline HWND WindowOf(const Control& control) { return control.Native().window; }
inline HWND WindowOf(const Form& form) { return form.Native().window; }

// The control of `form` whose window is `window`; nullptr for any other window.
Control* ControlOfWindow(const Form& form, HWND window);

// The control's font (the window's default font when its row gives none), underlined or not.
HFONT FontFor(const Control& control, bool underline);
// The control's font turned to run down.
HFONT TurnedFontFor(const Control& control);

// The control's own window procedure handles `message`: the native class's for native kinds, the
// default one for painted kinds.
LRESULT CallOwnProcedure(const Control& control, const WindowMessage& message);

}  // namespace pellarine::ui
