#pragma once
// The elevated part started with ShellExecuteExW and the verb "runas", which makes Windows ask for
// administrator rights (the prompt), and waited for while the window stays drawn but takes no input.

#include <string>

#include "core/Elevation.h"

namespace pellarine::win32 {

class Win32Elevation final : public Elevation {
public:
    // This program's own file; tests give a stand-in.
    Win32Elevation();
    explicit Win32Elevation(std::wstring program) : program_(std::move(program)) {}

    std::wstring ProgramFile() override { return program_; }
    // The owner is disabled while the elevated part runs, and enabled again after; messages go on
    // being handled meanwhile (the windows paint, the modal prompt finds its owner). A WM_QUIT met
    // on the way stops the handling, is posted again once the part has ended, and the wait goes on.
    // ERROR_CANCELLED (the player said no) is Declined; any other refusal NotStarted with the reason.
    ElevatedRun RunElevated(WindowHandle owner, const std::vector<std::wstring>& arguments) override;

private:
    std::wstring program_;
};

}  // namespace pellarine::win32
