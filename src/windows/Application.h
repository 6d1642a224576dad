#pragma once
#include <string>

#include "core/Startup.h"

namespace pellarine {

class formOrvaneMain;

// Runs the program: start-up, the main window, the event loop. Returns the process exit code.
int RunApplication();

// Creates the main window (running its load step), puts the start-up state into it (selected
// languages, enabled Myst IV languages, first tab, hidden tabs, version label) and shows it.
// Needs PrepareStartup to have run.
void OpenMainWindow(formOrvaneMain& window, const std::wstring& argumentText);
void ApplyStartupSelections(formOrvaneMain& window, const StartupSelections& selections);

}  // namespace pellarine
