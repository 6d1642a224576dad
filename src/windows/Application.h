#pragma once
#include <string>

#include "core/Startup.h"
#include "core/Status.h"

namespace pellarine {

class formOrvaneMain;

// Runs the program: start-up, the main window, the event loop. Returns the process exit code.
int RunApplication();

// Creates the main window (running its load step), puts the start-up state into it (selected
// languages, enabled Myst IV languages, first tab, hidden tabs, version label) and shows it.
// Needs PrepareStartup to have run. A window the system refuses is reported in a box (see
// ShowWindowNotOpened) and the failure returned.
Status OpenMainWindow(formOrvaneMain& window, const std::wstring& argumentText);
void ApplyStartupSelections(formOrvaneMain& window, const StartupSelections& selections);

// The elevated part's installer window: it has no main window to be owned by, so a hidden one
// stands in. Returns once the window is closed for good.
void OpenElevatedInstallerWindow();

}  // namespace pellarine
