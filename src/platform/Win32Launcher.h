#pragma once
#include <functional>

#include "core/Launcher.h"
#include "platform/Win32UserRights.h"

namespace pellarine::win32 {

// Current folder and process start through the W functions. The game starts with the signed-in
// player's rights, not Pellarine's, where the rights facts say so (StartForPlayer). Ending the
// program exits the process unless a test gives its own action; tests may give their own facts.
class Win32Launcher final : public Launcher {
public:
    Win32Launcher();
    explicit Win32Launcher(std::function<void()> endProgram, RightsFactsSource rights = CurrentRightsFacts);

    std::wstring CurrentFolder() override;
    Status SetCurrentFolder(const std::wstring& path) override;
    Status StartProgram(const std::wstring& executable, WindowShowValue show) override;
    void EndProgram() override;

private:
    std::function<void()> endProgram_;
    RightsFactsSource rights_;
};

}  // namespace pellarine::win32
