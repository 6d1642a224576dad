#pragma once
// Starting a game: the process's current drive and folder, a new process that is not waited for,
// and the end of this program.

#include <string>

#include "core/Status.h"

namespace pellarine {

// How the started program's first window is shown, by the platform's show-window value.
enum class WindowShowValue : int { MinimizedActivated = 2 };

class Launcher {
public:
    virtual ~Launcher() = default;

    virtual std::wstring CurrentFolder() = 0;
    // Makes `path` the process's current folder; "x:\" makes drive x the current drive.
    virtual Status SetCurrentFolder(const std::wstring& path) = 0;
    // Starts `executable` as a new process in the current folder and returns at once.
    virtual Status StartProgram(const std::wstring& executable, WindowShowValue show) = 0;
    // Ends this program. The Win32 service does not come back; a test's hook does.
    virtual void EndProgram() = 0;
};

}  // namespace pellarine
