#pragma once

namespace pellarine {

// Runs the program: start-up, the main window, the event loop. Returns the process exit code.
int RunApplication();

}  // namespace pellarine
