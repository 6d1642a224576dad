#include "platform/Win32ElevationShield.h"

#include <windows.h>
#include <commctrl.h>

#include "platform/Win32WindowHandle.h"

namespace pellarine::win32 {

void ShowElevationShield(WindowHandle button, bool shown) {
    if (const HWND window = ToHwnd(button)) SendMessageW(window, BCM_SETSHIELD, 0, shown ? TRUE : FALSE);
}

}  // namespace pellarine::win32
