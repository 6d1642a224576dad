#include "platform/ui/ControlInput.h"

#include <commctrl.h>
#include <windowsx.h>

#include "platform/ui/NativeParts.h"
#include "platform/ui/WindowProcedures.h"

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

bool HandleKeyDown(Control& c, WPARAM key, LRESULT& result) {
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
    } else {
        return false;
    }
    return true;
}

void HandleButtonDown(Control& c, WindowMessage& m) {
    NativeControl& native = c.Native();
    const int button = ButtonOf(m.message);
    const bool wasDown = native.buttonsDown != 0;
    native.buttonsDown |= button;
    c.Pressed(m);
    if (!wasDown && GetCapture() != m.window) SetCapture(m.window);
    RaiseMouse(c, c.onMouseDown, button, m.wParam, m.lParam);
}

// The click rule: the control that got the press gets the release (it holds the capture); over a
// painted control that clicks on a release, a release of the left button inside it is a click.
// Native buttons raise their own click (BN_CLICKED) while handling the release.
void HandleButtonUp(Control& c, WindowMessage& m) {
    NativeControl& native = c.Native();
    const int button = ButtonOf(m.message);
    const bool wasDown = (native.buttonsDown & button) != 0;
    native.buttonsDown &= ~button;
    if (wasDown) RaiseMouse(c, c.onMouseUp, button, m.wParam, m.lParam);
    if (!native.window) {  // the handler closed the window
        m.result = 0;
        return;
    }
    native.releasingMouse = true;
    if (c.Traits().Painted()) {
        m.result = 0;
        RECT inside;
        GetClientRect(m.window, &inside);
        const POINT at{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        if (c.Traits().clicks == Clicks::OnRelease && wasDown && button == kLeftButton && PtInRect(&inside, at) &&
            c.onClick) {
            c.RaiseClick(ClickSource::Mouse);
        }
    } else {
        m.result = CallOwnProcedure(c, m);
    }
    native.releasingMouse = false;
    if (native.window && native.buttonsDown == 0 && GetCapture() == m.window) ReleaseCapture();
}

}  // namespace

bool HandleControlInput(Control& c, WindowMessage& m) {
    NativeControl& native = c.Native();
    switch (m.message) {
        case WM_KEYDOWN: return HandleKeyDown(c, m.wParam, m.result);
        case WM_CHAR:
            if (m.wParam != L'\t' && m.wParam != L'\r' && m.wParam != 0x1B) return false;
            m.result = 0;
            return true;
        case WM_SETFOCUS:
            m.result = CallOwnProcedure(c, m);
            c.Owner().Native().lastFocus = &c;
            if (c.onGotFocus) c.onGotFocus();
            return true;
        case WM_KILLFOCUS:
            m.result = CallOwnProcedure(c, m);
            if (c.onLostFocus) c.onLostFocus();
            return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: HandleButtonDown(c, m); return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: HandleButtonUp(c, m); return true;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(m.lParam) != m.window && !native.releasingMouse) native.buttonsDown = 0;
            return false;
        case WM_MOUSEMOVE:
            if (!native.toolRegistered && !c.Tooltip().empty()) {
                RegisterTooltip(c);
                MSG move{m.window, m.message, m.wParam, m.lParam, static_cast<DWORD>(GetMessageTime()), {}};
                if (const HWND tooltip = c.Owner().Native().tooltip.Get()) {
                    SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
                }
            }
            RaiseMouse(c, c.onMouseMove, HeldButtons(m.wParam), m.wParam, m.lParam);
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
        LoadCommonControls();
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
