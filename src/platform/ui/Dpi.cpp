#include "platform/ui/Dpi.h"

#include "platform/Win32Libraries.h"
#include "platform/ui/GdiObjects.h"

namespace pellarine::ui {
namespace {

// Declared here: the SDK declares them only for Windows 10 targets.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <class Function>
Function User32(const char* name) {
    return win32::SystemFunction<Function>(L"user32.dll", name);
}

}  // namespace

int SystemDpi() {
    win32::ScopedGetDC screen(nullptr);
    return GetDeviceCaps(screen, LOGPIXELSY);
}

int DpiOfWindow(HWND window) {
    static const auto forWindow = User32<GetDpiForWindowFunction>("GetDpiForWindow");
    const UINT dpi = forWindow && window ? forWindow(window) : 0;
    return dpi ? static_cast<int>(dpi) : SystemDpi();
}

int SystemMetricForDpi(int metric, int dpi) {
    static const auto forDpi = User32<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    if (forDpi) return forDpi(metric, static_cast<UINT>(dpi));
    return MulDiv(GetSystemMetrics(metric), dpi, SystemDpi());
}

RECT FrameForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    static const auto forDpi = User32<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, clientWidth, clientHeight};
    if (!forDpi || !forDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    OffsetRect(&frame, -frame.left, -frame.top);
    return frame;
}

}  // namespace pellarine::ui
