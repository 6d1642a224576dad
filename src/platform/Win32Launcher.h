#pragma once
#include <functional>

#include "core/Launcher.h"

namespace pellarine::win32 {

// Current folder and process start through the W functions. A game starts as a plain new process of
// the window's own (the player's) rights. Ending the program exits the process unless a test gives
// its own action.
class Win32Launcher final : public Launcher {
public:
    Win32Launcher();
    explicit Win32Launcher(std::function<void()> endProgram);

    std::wstring CurrentFolder() override;
    Status SetCurrentFolder(const std::wstring& path) override;
    Status StartProgram(const std::wstring& executable, WindowShowValue show) override;
    void EndProgram() override;

private:
    std::function<void()> endProgram_;
};

}  // namespace pellarine::win32
