#include "core/ElevatedPart.h"

#include <memory>
#include <optional>

#include "core/CommandLine.h"
#include "core/Elevation.h"
#include "core/ElevatedCommand.h"
#include "core/GameLaunch.h"
#include "core/GuardedFileSystem.h"
#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/TextKeys.h"
#include "core/UserRights.h"

namespace pellarine {
namespace {

// `folder` and every folder above it, held (FileSystem::HoldFolder) from the root down, and judged
// once held (ProtectedChain): only administrators may change the folder and replace each above it,
// none is a link. Else what is wrong, and where.
using Holds = std::vector<std::unique_ptr<FileSystem::FolderHold>>;
struct HeldFolders {
    Holds holds;
    RouteChoice refusal;  // Refused when they are not held
};
HeldFolders HoldProtectedFolders(const std::wstring& folder) {
    FileSystem& files = *CurrentServices().files;
    Rights& rights = *CurrentServices().rights;
    const std::vector<std::wstring> chain = FolderAndParents(folder);
    HeldFolders held;
    const auto refuse = [&](RefusalReason reason, const std::wstring& about) {
        held.holds.clear();
        held.refusal = {ChangeRoute::Refused, reason, about};
        return std::move(held);
    };
    if (chain.empty()) return refuse(RefusalReason::Unreadable, folder);
    for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
        Result<std::unique_ptr<FileSystem::FolderHold>> hold = files.HoldFolder(*level);
        if (!hold) {
            const bool link = files.LookAtLink(*level) == LinkState::Link;
            return refuse(link ? RefusalReason::NotProtected : RefusalReason::Unreadable, *level);
        }
        held.holds.push_back(hold.Take());
    }
    // Held, none of them can be swapped any more: what their paths name now is what is judged.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const FolderSecurity security = rights.SecurityOf(chain[i]);
        if (!(i == 0 ? OnlyAdministratorsCanChange(security) : OnlyAdministratorsCanReplace(security))) {
            return refuse(security.descriptor == Descriptor::Read ? RefusalReason::NotProtected : RefusalReason::Unreadable,
                          chain[i]);
        }
    }
    return held;
}

// Runs `task` with the data folder's folders held and the guarded file system in place.
int InMystFolders(const std::function<bool()>& task) {
    const std::wstring& myst = State().MystFolder;
    const std::wstring data = myst + L"\\data";
    FileSystem& files = *CurrentServices().files;
    const bool hasData = files.LookUp(data, ListingScope::FilesAndFolders) == Presence::Present;
    const std::wstring base = hasData ? data : myst;
    const HeldFolders held = HoldProtectedFolders(base);
    if (held.refusal.route == ChangeRoute::Refused) {
        ShowRefusal(held.refusal);
        return kElevatedReported;
    }
    GuardedFileSystem guarded(files, base, data);
    CurrentServices().files = &guarded;
    const bool done = task();
    CurrentServices().files = &files;
    return done ? kElevatedDone : kElevatedReported;
}

bool CommandFitsTheGames(const ElevatedCommand& command) {
    const SharedState& state = State();
    return command.task == ElevatedTask::UruLanguage ? !state.UruFolder.empty() : !state.MystFolder.empty();
}

}  // namespace

int RunElevatedPart(const std::vector<std::wstring>& arguments, const std::wstring& executableFolder,
                    const std::function<void()>& openInstallerWindow) {
    // Its own folder first, held for the whole run: the language file is read from it, and a
    // folder others may change could hold anything. Its texts come later, so this box has its own.
    const HeldFolders program = HoldProtectedFolders(executableFolder);
    if (program.refusal.route == ChangeRoute::Refused) {
        ShowMessage(BoxTitle::InWords(kProgramFolderNotProtectedTitle),
                    std::wstring(kProgramFolderNotProtectedText) + L"\r\n\r\n" + program.refusal.about, MessageIcon::Error);
        return kElevatedReported;
    }
    // The language file beside the program; no other start-up word applies here.
    if (PrepareStartup(L"", executableFolder, false) == StartupResult::EndProgram) return kElevatedReported;
    ComputeStartupSelections(L"");  // MystFolder, and the installed languages for the installer window

    const std::optional<ElevatedCommand> command = ParseElevatedCommand(arguments, State().MystFolder);
    if (!command || !CommandFitsTheGames(*command)) {
        ShowMessage(text::kErrorElevatedCommand,
                    GetText(text::kErrorElevatedCommand.text) + L"\r\n\r\n" + JoinArguments(arguments),
                    MessageIcon::Error);
        return kElevatedReported;
    }
    switch (command->task) {
        case ElevatedTask::MystLanguage:
            return WriteMystLanguage(command->language) ? kElevatedDone : kElevatedReported;
        case ElevatedTask::UruLanguage:
            return WriteUruLanguage(command->language) ? kElevatedDone : kElevatedReported;
        case ElevatedTask::MystSwitch:
            return InMystFolders([&] { return SwitchMystLanguage(command->language) == LaunchOutcome::Switched; });
        case ElevatedTask::Installer:
            return InMystFolders([&] {
                openInstallerWindow();
                return true;
            });
    }
    return kElevatedReported;
}

}  // namespace pellarine
