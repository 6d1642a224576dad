#pragma once
// Dots per inch, per window. The program is aware of each monitor's DPI (its manifest): a window
// takes the DPI of the monitor it is on and is told when that changes (WM_DPICHANGED). The calls
// for that came with Windows 10 (1607); on older systems every window has the system's DPI, and
// these functions answer so. Part of the window framework.

#include <windows.h>

namespace pellarine::ui {

// The DPI the system scales to for programs that know only one (the primary monitor's at log-on).
int SystemDpi();

// The DPI `window` is shown at.
int DpiOfWindow(HWND window);

// A system metric (SM_CXICON, ...) at `dpi`.
int SystemMetricForDpi(int metric, int dpi);

// The window rectangle, at the origin, of a window with that style whose client area is
// `clientWidth` x `clientHeight` pixels at `dpi` (its caption and edges at that DPI too).
RECT FrameForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);

}  // namespace pellarine::ui
