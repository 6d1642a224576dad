#pragma once
// A launcher that starts nothing: it notes every program it was asked to start and whether the
// program's end was asked for. The window a start hides and shows again is a StillWindow.

#include <string>
#include <vector>

#include "core/GameLaunch.h"
#include "core/Launcher.h"

namespace pellarine::testing {

class StartRecorder final : public Launcher {
public:
    std::wstring CurrentFolder() override { return L"c:\\pellarine"; }
    Status SetCurrentFolder(const std::wstring&) override { return Status::Ok(); }
    Status StartProgram(const std::wstring& executable, WindowShowValue) override {
        started.push_back(executable);
        return Status::Ok();
    }
    void EndProgram() override { ended = true; }

    std::vector<std::wstring> started;  // in order
    bool ended = false;
};

// A window that neither hides nor shows.
class StillWindow final : public LaunchWindow {
public:
    void Hide() override {}
    void Show() override {}
};

}  // namespace pellarine::testing
