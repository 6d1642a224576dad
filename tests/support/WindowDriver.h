#pragma once
// Drives real windows in-process as a user would: clicks, mouse buttons with Shift/Ctrl/Alt held,
// pointer movement, keys and changes of tab, each sent as the window messages Windows itself sends.

#include <windows.h>
#include <commctrl.h>

#include "platform/Win32WindowHandle.h"
#include "platform/ui/Form.h"
#include "platform/ui/Kinds.h"

namespace pellarine::testing {

inline HWND Handle(const ui::Control& control) { return win32::ToHwnd(control.NativeHandle()); }
inline HWND Handle(const ui::Form& form) { return win32::ToHwnd(form.NativeHandle()); }

// The form of type F shown modally over `owner` while its window is open; nullptr otherwise.
template <class F>
F* OpenModalForm(const ui::Form& owner) {
    F* form = dynamic_cast<F*>(owner.ModalForm());
    return form != nullptr && form->IsCreated() ? form : nullptr;
}

// Handles the window messages that are waiting.
inline void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Holds Shift, Ctrl and Alt (ui::ShiftKeys) as this thread's keyboard state, for as long as it lives.
class HeldKeys {
public:
    explicit HeldKeys(int shift) {
        GetKeyboardState(saved_);
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = (shift & ui::kShiftKey) ? 0x80 : 0;
        state[VK_CONTROL] = (shift & ui::kCtrlKey) ? 0x80 : 0;
        state[VK_MENU] = (shift & ui::kAltKey) ? 0x80 : 0;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

inline WPARAM MouseFlags(int buttonsHeld, int shift) {
    WPARAM flags = 0;
    if (buttonsHeld & ui::kLeftButton) flags |= MK_LBUTTON;
    if (buttonsHeld & ui::kRightButton) flags |= MK_RBUTTON;
    if (buttonsHeld & ui::kMiddleButton) flags |= MK_MBUTTON;
    if (shift & ui::kShiftKey) flags |= MK_SHIFT;
    if (shift & ui::kCtrlKey) flags |= MK_CONTROL;
    return flags;
}

// Presses a mouse button on the control at (x, y) pixels of its inside, with `shift` held.
inline void MouseDown(const ui::Control& control, int button, int shift, int x = 2, int y = 2) {
    HeldKeys keys(shift);
    const UINT message = button == ui::kRightButton ? WM_RBUTTONDOWN
                         : button == ui::kMiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    SendMessageW(Handle(control), message, MouseFlags(button, shift), MAKELPARAM(x, y));
}

// Releases a mouse button. The control that received the press holds the mouse capture, so the
// release goes to it wherever the pointer is; (x, y) may lie outside it.
inline void MouseUp(const ui::Control& control, int button, int shift = 0, int x = 2, int y = 2) {
    HeldKeys keys(shift);
    const UINT message = button == ui::kRightButton ? WM_RBUTTONUP
                         : button == ui::kMiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
    SendMessageW(Handle(control), message, MouseFlags(0, shift), MAKELPARAM(x, y));
}

inline void Click(const ui::Control& control) {
    MouseDown(control, ui::kLeftButton, 0);
    MouseUp(control, ui::kLeftButton, 0);
}

// Moves the pointer over the control to (x, y) pixels of its inside.
inline void MouseMove(const ui::Control& control, int x = 3, int y = 3) {
    SendMessageW(Handle(control), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

// Presses a key on the control that has the focus.
inline void PressKey(WPARAM key) {
    HWND focus = GetFocus();
    if (!focus) return;
    SendMessageW(focus, WM_KEYDOWN, key, 0);
    SendMessageW(focus, WM_KEYUP, key, 0);
}

inline void PressTab(bool shift = false) {
    HeldKeys keys(shift ? ui::kShiftKey : 0);
    PressKey(VK_TAB);
}

// Picks a tab of the tab control as a click on it does, the way accessibility clients pick one
// (TCM_SETCURFOCUS): its page becomes current. `position` counts the tabs shown.
inline void PickTab(const ui::TabControl& tabs, int position) {
    SendMessageW(Handle(tabs), TCM_SETCURFOCUS, static_cast<WPARAM>(position), 0);
}

// Makes every page of the tab control current once, then the page that was current again, so that
// the controls of every page have their windows (a page's windows are made when it is first shown).
inline void OpenEveryPage(ui::TabControl& tabs) {
    const int current = tabs.CurrentTab();
    for (int page = 0; page < static_cast<int>(tabs.TabCaptions().size()); ++page) tabs.SetCurrentTab(page);
    tabs.SetCurrentTab(current);
}

inline int ShownTabCount(const ui::TabControl& tabs) {
    return static_cast<int>(SendMessageW(Handle(tabs), TCM_GETITEMCOUNT, 0, 0));
}

inline std::wstring ShownTabText(const ui::TabControl& tabs, int position) {
    wchar_t text[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(Handle(tabs), TCM_GETITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
    return text;
}

// The background and text colour the control is painted with, as the window answers the
// control's colour request.
struct PaintColors {
    COLORREF back;
    COLORREF text;
};
inline PaintColors ColorsOf(const ui::Control& control) {
    HWND handle = Handle(control);
    HDC dc = GetDC(handle);
    SendMessageW(GetParent(handle), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(handle));
    PaintColors colors{GetBkColor(dc), GetTextColor(dc)};
    ReleaseDC(handle, dc);
    return colors;
}

// True when the control's window is on the screen (its page current, not hidden).
inline bool OnScreen(const ui::Control& control) { return IsWindowVisible(Handle(control)) != FALSE; }

}  // namespace pellarine::testing
