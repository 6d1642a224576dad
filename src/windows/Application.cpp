#include "windows/Application.h"

#include "core/CommandLine.h"
#include "core/ElevatedCommand.h"
#include "core/ElevatedPart.h"
#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/TextKeys.h"
#include "platform/StartupMarks.h"
#include "platform/ui/Form.h"
#include "platform/Win32FolderSecurity.h"
#include "platform/Win32Process.h"
#include "platform/Win32Services.h"
#include "platform/Win32UserRights.h"
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {

void ApplyStartupSelections(formOrvaneMain& window, const StartupSelections& selections) {
    if (selections.uruLanguage) window.optLanguageUru(static_cast<int>(*selections.uruLanguage)).SetValue(true);
    window.EnableInstalledLanguages();
    // Selected even when that language is not installed: starting Myst IV then refuses.
    if (selections.mystLanguage) window.optLanguage(static_cast<int>(*selections.mystLanguage)).SetValue(true);
    window.SSTab1().SetCurrentTab(TabOf(selections.firstPage));
    if (selections.hideMystTab) window.SSTab1().SetTabVisible(TabOf(StartPage::MystLanguage), false);
    if (selections.hideUruTab) window.SSTab1().SetTabVisible(TabOf(StartPage::UruLanguage), false);
    window.lblVersion().SetText(VersionLabelText());
    window.UpdateShields();
}

Status OpenMainWindow(formOrvaneMain& window, const std::wstring& argumentText) {
    using win32::MarkStartupPhase, win32::StartupPhase;
    if (Status created = window.Create(); !created) {
        ShowWindowNotOpened(created);
        return created;
    }
    MarkStartupPhase(StartupPhase::WindowAndControls);
    ApplyStartupSelections(window, ComputeStartupSelections(argumentText));
    MarkStartupPhase(StartupPhase::GameDiscovery);
    window.Show();
    MarkStartupPhase(StartupPhase::FirstPaint);
    return Status::Ok();
}

namespace {

class HiddenOwner final : public ui::Form {};

}  // namespace

void OpenElevatedInstallerWindow() {
    HiddenOwner owner;
    static constexpr ui::FormSpec kHidden{.caption = L"Pellarine"};
    if (Status created = owner.Create(kHidden, {}); !created) {
        ShowWindowNotOpened(created);
        return;
    }
    OpenInstallerWindow(owner);
    owner.Close();
}

namespace {

// The part of the program that runs elevated for one change: it follows no junction a standard
// user made, and it takes no single-instance lock (it is no second start of the window).
int RunElevatedApplication(const std::vector<std::wstring>& arguments) {
    win32::EnforceRedirectionTrust();
    return RunElevatedPart(arguments, win32::ExecutableFolder(), OpenElevatedInstallerWindow);
}

}  // namespace

int RunApplication() {
    win32::InstallWin32Services();
    const std::wstring arguments = win32::CommandLineArgumentText();
    if (const std::vector<std::wstring> split = SplitArguments(arguments); AsksForElevatedPart(split)) {
        return RunElevatedApplication(split);
    }
    const bool anotherInstance = win32::AnotherInstanceRunning();
    win32::MarkStartupPhase(win32::StartupPhase::SingleInstance);
    if (PrepareStartup(arguments, win32::ExecutableFolder(), anotherInstance, win32::FolderSecurityOf) ==
        StartupResult::EndProgram) {
        return 0;
    }
    win32::MarkStartupPhase(win32::StartupPhase::LanguageFile);
    static formOrvaneMain window;
    if (!OpenMainWindow(window, arguments)) return 1;
    return ui::RunEventLoop();
}

}  // namespace pellarine
