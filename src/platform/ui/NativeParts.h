#pragma once
// The native side of the window framework: what a Control and a Form hold of Win32 (their
// windows, the pictures, brushes and fonts they own, the state of the mouse over them), and the few
// helpers that all of the framework's files share. Only the framework's own .cpp files include it.

#include <windows.h>

#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/Pictures.h"

namespace pellarine::ui {

// The native part of a control, owned by its Control.
struct NativeControl {
    NativeControl() = default;
    ~NativeControl();  // destroys the window when it is still there
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    HWND window = nullptr;
    WNDPROC originalProc = nullptr;  // the native class's own procedure (subclassed controls)
    LoadedPicture picture;           // pictures: what they show
    win32::UniqueBitmap surface;     // picture boxes: what is drawn on them
    int surfaceWidth = 0, surfaceHeight = 0;
    win32::UniqueBrush brush;        // the background brush handed to the native control
    COLORREF brushColor = 0;         // the colour that brush was made in
    int buttonsDown = 0;             // MouseButtons pressed on it and not released yet
    bool releasingMouse = false;     // inside the native control's handling of a button release
    bool toolRegistered = false;     // handed to the window's tooltip
    bool stripStale = false;         // tab controls: the native items wait to be filled again
    bool painting = false;           // painted kinds and tab controls: inside their own WM_PAINT
};

// A font of the window, made once for each face, size, weight and underline asked for.
struct CachedFont {
    std::wstring face;
    double points = 0;
    bool bold = false;
    bool underline = false;
    win32::UniqueFont font;
};

// The native part of a window, owned by its Form.
struct NativeForm {
    HWND window = nullptr;
    win32::UniqueWindow tooltip;  // made when a control first needs it
    win32::UniqueIcon icon, smallIcon;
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

// Kinds the framework paints itself, in a window of its own class.
bool IsPainted(ControlKind kind);
// The native class whose standard accessibility proxy a painted kind answers as: "Static" for
// labels (static text), "Button" for frames (their windows carry BS_GROUPBOX: a group box);
// nullptr for the others, which answer as plain windows.
const wchar_t* AccessibleClass(ControlKind kind);
// Kinds that take the keyboard focus.
bool TakesFocus(ControlKind kind);

// The control's font (the window's default font when its row gives none), underlined or not.
HFONT FontFor(const Control& control, bool underline);

}  // namespace pellarine::ui
