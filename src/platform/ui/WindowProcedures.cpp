#include "platform/ui/WindowProcedures.h"

#include <commctrl.h>

#include <list>
#include <string>

#include "platform/ui/ControlInput.h"
#include "platform/ui/ControlPainting.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/NativeParts.h"
#include "platform/ui/Pictures.h"
#include "platform/Win32Libraries.h"
#include "platform/Win32WindowHandle.h"

namespace pellarine::ui {
namespace {

// The object bound to a window of our classes, or to a subclassed control. Set before any message
// that reaches these procedures, cleared when the window goes.
template <class Object>
Object* BoundTo(HWND window) {
    return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Bind(HWND window, const void* object) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
}

// The window was destroyed under its control (its form closed): the control lives on without it.
void Detach(Control& control) {
    Bind(control.Native().window, nullptr);
    control.Native().window = nullptr;
}

LRESULT CALLBACK PaintedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) Bind(window, reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    Control* c = BoundTo<Control>(window);
    if (!c) return DefWindowProcW(window, message, wParam, lParam);
    WindowMessage m{window, message, wParam, lParam};
    if (c->Answer(m) || HandleControlInput(*c, m)) return m.result;
    const auto paint = [c](HDC dc) {
        PaintOffscreen(*c, dc, [c](HDC offscreen) { c->Paint(Canvas{offscreen}); });
    };
    switch (message) {
        case WM_NCHITTEST: return HTCLIENT;
        // No painted kind has a frame or scroll bars: all of it is its inside.
        case WM_NCPAINT: return 0;
        case WM_ERASEBKGND:
            PaintForBackground(window, c->Native(), reinterpret_cast<HDC>(wParam), paint);
            return 1;
        case WM_PAINT: PaintForUpdate(window, c->Native(), paint); return 0;
        case WM_GETOBJECT:
            // A painted kind may answer accessibility clients as a native control does.
            if (const wchar_t* nativeClass = c->Traits().accessibleAs; static_cast<LONG>(lParam) == OBJID_CLIENT && nativeClass) {
                if (const LRESULT answer = win32::AnswerAsNativeControl(win32::ToWindowHandle(window), nativeClass, wParam)) {
                    return answer;
                }
            }
            break;
        case WM_NCDESTROY: Detach(*c); break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Control* c = BoundTo<Control>(window);
    if (!c) return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC original = c->Native().originalProc;
    WindowMessage m{window, message, wParam, lParam};
    if (c->Answer(m) || HandleControlInput(*c, m)) return m.result;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        Detach(*c);
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

// Sent on a monitor of another DPI (the SDK names them only for newer Windows): first the size
// the window wants there, then its DPI (the same in both halves) and the place the system gives it.
constexpr UINT kDpiChanged = 0x02E0;        // WM_DPICHANGED
constexpr UINT kGetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE

LRESULT FormMessage(Form& form, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT rect;
            GetClientRect(window, &rect);
            FillSolid(reinterpret_cast<HDC>(wParam), rect, Resolve(form.BackColor(), COLOR_BTNFACE));
            return 1;
        }
        case WM_COMMAND:
        case WM_NOTIFY: {
            // What a native control tells its parent goes back to that control.
            const HWND child = message == WM_COMMAND ? reinterpret_cast<HWND>(lParam)
                                                     : reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
            WindowMessage m{child, message, wParam, lParam};
            if (Control* c = ControlOfWindow(form, child)) c->Reflected(m);
            return 0;  // also FALSE to TCN_SELCHANGING: the change may go ahead
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(
                ControlColors(form, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
        case WM_SETFOCUS: {
            Control* last = form.Native().lastFocus;
            if (last && WindowOf(*last) && last->IsShown() && last->Enabled()) {
                SetFocus(WindowOf(*last));
            } else {
                form.MoveFocus(FocusDirection::Forward);
            }
            return 0;
        }
        case WM_CLOSE:
            if (form.onUnload) form.onUnload();
            else form.Close();
            return 0;
        case WM_SYSCOLORCHANGE:
            for (auto& c : form.Controls()) {
                if (const HWND child = WindowOf(*c)) {
                    SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
                    InvalidateRect(child, nullptr, TRUE);
                }
            }
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case kDpiChanged: {
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            form.ChangeDpi(HIWORD(wParam), {.left = suggested.left,
                                            .top = suggested.top,
                                            .width = suggested.right - suggested.left,
                                            .height = suggested.bottom - suggested.top});
            return 0;
        }
        case kGetDpiScaledSize: {
            const Form::PixelRect frame = form.FrameAtDpi(static_cast<int>(wParam));
            *reinterpret_cast<SIZE*>(lParam) = {frame.width, frame.height};
            return TRUE;
        }
        case WM_NCDESTROY:
            Bind(window, nullptr);
            form.Native().window = nullptr;
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) Bind(window, reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    Form* form = BoundTo<Form>(window);
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    return FormMessage(*form, window, message, wParam, lParam);
}

void RegisterFormClass(const wchar_t* name, const WindowIcons& icons) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.lpfnWndProc = FormProc;
    form.hInstance = GetModuleHandleW(nullptr);
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hIcon = icons.large.Get();
    form.hIconSm = icons.little.Get();
    form.lpszClassName = name;
    RegisterClassExW(&form);
}

}  // namespace

void RegisterWindowClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterFormClass(kFormClass, {});

    WNDCLASSEXW painted{};
    painted.cbSize = sizeof(painted);
    painted.style = CS_HREDRAW | CS_VREDRAW;
    painted.lpfnWndProc = PaintedProc;
    painted.hInstance = GetModuleHandleW(nullptr);
    painted.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    painted.lpszClassName = kPaintedClass;
    RegisterClassExW(&painted);
}

void LoadCommonControls() {
    static const bool loaded = [] {
        const auto initialize =
            win32::SystemFunction<decltype(&InitCommonControlsEx)>(L"comctl32.dll", "InitCommonControlsEx");
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        return initialize && initialize(&controls);
    }();
    (void)loaded;  // without them, the system's own classes of the same names are made
}

const wchar_t* FormClass(int iconResourceId) {
    if (iconResourceId == 0) return kFormClass;
    // The icons belong to their class for as long as the process runs.
    struct IconClass {
        int iconResourceId;
        std::wstring name;
        WindowIcons icons;
    };
    static std::list<IconClass> classes;
    for (const IconClass& known : classes) {
        if (known.iconResourceId == iconResourceId) return known.name.c_str();
    }
    IconClass& added = classes.emplace_back(IconClass{iconResourceId, kFormClass + (L"." + std::to_wstring(iconResourceId)),
                                                      LoadWindowIcons(iconResourceId, SystemDpi())});
    RegisterFormClass(added.name.c_str(), added.icons);
    return added.name.c_str();
}

void SubclassControl(Control& control) {
    NativeControl& native = control.Native();
    Bind(native.window, &control);
    native.originalProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(native.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
}

}  // namespace pellarine::ui
