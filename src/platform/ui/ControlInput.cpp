#include "platform/ui/ControlInput.h"

#include <commctrl.h>
#include <windowsx.h>

#include "platform/ui/NativeParts.h"
#include "platform/ui/TabStrip.h"

namespace pellarine::ui {
namespace {

int ShiftState(WPARAM flags) {
    int shift = 0;
    if (flags & MK_SHIFT) shift |= kShiftKey;
    if (flags & MK_CONTROL) shift |= kCtrlKey;
    if (GetKeyState(VK_MENU) < 0) shift |= kAltKey;
    return shift;
}

int HeldButtons(WPARAM flags) {
    int buttons = 0;
    if (flags & MK_LBUTTON) buttons |= kLeftButton;
    if (flags & MK_RBUTTON) buttons |= kRightButton;
    if (flags & MK_MBUTTON) buttons |= kMiddleButton;
    return buttons;
}

int ButtonOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: return kLeftButton;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: return kRightButton;
        default: return kMiddleButton;
    }
}

void RaiseMouse(const Control& c, const std::function<void(const MouseEvent&)>& handler, int button, WPARAM flags,
                LPARAM position) {
    if (!handler) return;
    MouseEvent event;
    event.button = button;
    event.shift = ShiftState(flags);
    event.x = c.Owner().PixelsToTwipsX(GET_X_LPARAM(position));
    event.y = c.Owner().PixelsToTwipsY(GET_Y_LPARAM(position));
    handler(event);
}

// The control's own procedure: the native class's for subclassed controls, else the default.
LRESULT CallOwnProcedure(const Control& c, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC original = c.Native().originalProc;
    return original ? CallWindowProcW(original, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
}

bool IsArrowKey(WPARAM key) { return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT; }

bool HandleKeyDown(Control& c, HWND window, WPARAM key, LPARAM lParam, LRESULT& result) {
    Form& form = c.Owner();
    result = 0;
    if (key == VK_TAB) {
        const FocusDirection direction = GetKeyState(VK_SHIFT) < 0 ? FocusDirection::Backward : FocusDirection::Forward;
        if (GetKeyState(VK_CONTROL) < 0) form.PressCtrlTab(direction);
        else form.MoveFocus(direction);
    } else if (key == VK_RETURN) {
        form.PressEnter();
    } else if (key == VK_ESCAPE) {
        form.PressEscape();
    } else if (c.Kind() == ControlKind::TabControl && (key == VK_UP || key == VK_DOWN)) {
        // The strip runs downward: Up and Down move as Left and Right do across.
        result = CallOwnProcedure(c, window, WM_KEYDOWN, key == VK_UP ? VK_LEFT : VK_RIGHT, lParam);
    } else if (c.Kind() == ControlKind::OptionButton && IsArrowKey(key)) {
        form.MoveInOptionGroup(c, key == VK_UP || key == VK_LEFT ? FocusDirection::Backward : FocusDirection::Forward);
    } else {
        return false;
    }
    return true;
}

void HandleButtonDown(Control& c, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    NativeControl& native = c.Native();
    const int button = ButtonOf(message);
    const bool wasDown = native.buttonsDown != 0;
    native.buttonsDown |= button;
    if (c.Kind() == ControlKind::TabControl) {
        if (button == kLeftButton) ClickTabStrip(c, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        result = 0;
    } else if (IsPainted(c.Kind())) {
        result = 0;
    } else {
        result = CallOwnProcedure(c, window, message, wParam, lParam);  // buttons take the focus and capture the left button
    }
    if (!wasDown && GetCapture() != window) SetCapture(window);
    RaiseMouse(c, c.onMouseDown, button, wParam, lParam);
}

// The click rule: the control that got the press gets the release (it holds the capture); over a
// painted control a release of the left button inside it is a click. Native buttons raise their
// own click (BN_CLICKED) while handling the release.
void HandleButtonUp(Control& c, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    NativeControl& native = c.Native();
    const int button = ButtonOf(message);
    const bool wasDown = (native.buttonsDown & button) != 0;
    native.buttonsDown &= ~button;
    if (wasDown) RaiseMouse(c, c.onMouseUp, button, wParam, lParam);
    if (!native.window) {  // the handler closed the window
        result = 0;
        return;
    }
    native.releasingMouse = true;
    if (IsPainted(c.Kind())) {
        result = 0;
        RECT inside;
        GetClientRect(window, &inside);
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (wasDown && button == kLeftButton && PtInRect(&inside, at) && c.onClick) c.RaiseClick(ClickSource::Mouse);
    } else {
        result = CallOwnProcedure(c, window, message, wParam, lParam);
    }
    native.releasingMouse = false;
    if (native.window && native.buttonsDown == 0 && GetCapture() == window) ReleaseCapture();
}

}  // namespace

bool HandleControlInput(Control& c, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    NativeControl& native = c.Native();
    switch (message) {
        case WM_NCHITTEST:
            // The native tab control lets the pointer fall through to the window beneath
            // wherever it has no tab of its own; the strip and the page here are ours.
            if (c.Kind() != ControlKind::TabControl) return false;
            result = HTCLIENT;
            return true;
        case WM_KEYDOWN: return HandleKeyDown(c, window, wParam, lParam, result);
        case WM_CHAR:
            if (wParam != L'\t' && wParam != L'\r' && wParam != 0x1B) return false;
            result = 0;
            return true;
        case WM_SETFOCUS:
            result = CallOwnProcedure(c, window, message, wParam, lParam);
            // The strip is ours to draw: its focus mark comes and goes with the focus.
            if (c.Kind() == ControlKind::TabControl) InvalidateRect(window, nullptr, FALSE);
            c.Owner().Native().lastFocus = &c;
            if (c.onGotFocus) c.onGotFocus();
            return true;
        case WM_KILLFOCUS:
            result = CallOwnProcedure(c, window, message, wParam, lParam);
            if (c.Kind() == ControlKind::TabControl) InvalidateRect(window, nullptr, FALSE);
            if (c.onLostFocus) c.onLostFocus();
            return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: HandleButtonDown(c, window, message, wParam, lParam, result); return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: HandleButtonUp(c, window, message, wParam, lParam, result); return true;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != window && !native.releasingMouse) native.buttonsDown = 0;
            return false;
        case WM_MOUSEMOVE:
            if (!native.toolRegistered && !c.Tooltip().empty()) {
                RegisterTooltip(c);
                MSG move{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
                if (const HWND tooltip = c.Owner().Native().tooltip.Get()) {
                    SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
                }
            }
            RaiseMouse(c, c.onMouseMove, HeldButtons(wParam), wParam, lParam);
            return false;
        default: return false;
    }
}

// A tooltip is a window of its own, which the start-up need not wait for: it is made on the first
// pointer movement over a control that has a tooltip text.
void RegisterTooltip(Control& c) {
    NativeForm& form = c.Owner().Native();
    const HWND window = WindowOf(c);
    if (!window || !form.window) return;
    if (!form.tooltip) {
        form.tooltip.Reset(CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form.window,
                                           nullptr, GetModuleHandleW(nullptr), nullptr));
    }
    std::wstring text = c.Tooltip();
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form.window;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = text.data();
    SendMessageW(form.tooltip.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!text.empty()) SendMessageW(form.tooltip.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    c.Native().toolRegistered = true;
}

}  // namespace pellarine::ui
