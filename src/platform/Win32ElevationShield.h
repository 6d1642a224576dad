#pragma once
// The shield a button shows when pressing it asks for administrator rights (BCM_SETSHIELD, common
// controls 6). The windows layer calls it through the button's native handle.

#include "core/WindowHandle.h"

namespace pellarine::win32 {

// Shows or hides the shield on the push button `button`; a button not yet made (kNoWindow) is left.
void ShowElevationShield(WindowHandle button, bool shown);

}  // namespace pellarine::win32
