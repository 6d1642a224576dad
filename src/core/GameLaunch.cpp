#include "core/GameLaunch.h"

#include <optional>

#include "core/Elevation.h"
#include "core/FolderLinks.h"
#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/RegistryKeys.h"
#include "core/RunRecord.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/TextKeys.h"
#include "core/UserRights.h"
#include "core/VirtualStore.h"

namespace pellarine {
namespace {

std::wstring LongName(std::uint8_t index) { return State().LanguageCodes.at(index).LongName(); }
std::wstring ShortCode(std::uint8_t index) { return State().LanguageCodes.at(index).ShortCode(); }

// A keyed error box: the "/s1" text, the path it is about (with the platform's reason, when it
// gave one), then the ending, "/s2" unless the caller picks another.
void ShowLaunchError(const text::Message& message, const std::wstring& subject, const std::wstring& reason,
                     std::wstring_view ending = {}) {
    std::wstring text = GetText(message.text) + L"\r\n\r\n" + subject;
    if (!reason.empty()) text += L"\r\n(" + reason + L")";
    text += L"\r\n\r\n" + GetText(ending.empty() ? message.text2 : ending);
    ShowMessage(message, text, MessageIcon::Error);
}

// Gives the renamed folders their names back, last one first, and lists those that keep the
// new name ("new  ->  old"), so the player can be told which ones to fix by hand.
std::wstring UndoRenames(const std::vector<FolderRename>& done) {
    std::wstring notRestored;
    for (auto rename = done.rbegin(); rename != done.rend(); ++rename) {
        if (!CurrentServices().files->RenamePath(rename->to, rename->from)) {
            notRestored += (notRestored.empty() ? L"" : L"\r\n") + rename->to + L"  ->  " + rename->from;
        }
    }
    return notRestored;
}

void ReportNotRestored(const std::wstring& notRestored) {
    if (!notRestored.empty()) ShowLaunchError(text::kErrorRestoreFolder, notRestored, L"");
}

Status WriteGameLanguage(const wchar_t* key, const wchar_t* valueName, const std::wstring& value) {
    return CurrentServices().registry->WriteValue(Hive::LocalMachine, key, valueName, RegistryValue::OfText(value),
                                                  kRegString);
}

// The value, then the system's reason. "/s2" says that nothing is changed; "/s3" that folders
// renamed for the switch are left so (the restorefolder box that follows names them).
void ReportNotWritten(const wchar_t* key, const wchar_t* valueName, const std::wstring& value, const Status& why,
                      std::wstring_view ending = {}) {
    ShowLaunchError(text::kErrorSaveLanguage,
                    std::wstring(L"HKEY_LOCAL_MACHINE\\") + key + L"\\" + valueName + L" = \"" + value + L"\"",
                    why.detail(), ending);
}

// The ending of the first box after a failed switch: everything put back (s2), or not (s3).
std::wstring_view UndoEnding(const text::Message& message, const std::wstring& notRestored) {
    return notRestored.empty() ? message.text2 : message.text3;
}

// The last steps of every game start: hide the window, let it vanish, make the game's drive and
// then its folder current, start the game without waiting, end the program. When the folder or
// the start fails, the previous current folder comes back and the window is shown again.
LaunchOutcome StartGame(const std::wstring& folder, const std::wstring& executable, LaunchWindow& window) {
    Services& services = CurrentServices();
    window.Hide();
    services.events->ProcessPendingEvents();

    const std::wstring previousFolder = services.launcher->CurrentFolder();
    const auto recover = [&](const text::Message& message, const std::wstring& subject, const Status& why) {
        // Ignored: every file is named by its full path, so a folder that cannot be made current
        // again changes nothing the program does; the box says what failed.
        static_cast<void>(services.launcher->SetCurrentFolder(previousFolder));
        window.Show();
        ShowLaunchError(message, subject, why.detail());
    };

    Status changed = services.launcher->SetCurrentFolder(folder.substr(0, 1) + L":\\");
    if (changed) changed = services.launcher->SetCurrentFolder(folder);
    if (!changed) {
        recover(text::kErrorGameFolder, folder, changed);
        return LaunchOutcome::FolderFailed;
    }
    const Status started = services.launcher->StartProgram(executable, WindowShowValue::MinimizedActivated);
    if (!started) {
        recover(text::kErrorGameStart, executable, started);
        return LaunchOutcome::StartFailed;
    }
    services.launcher->EndProgram();
    return LaunchOutcome::Started;
}

// Renames `plan` in order into `done`. A rename that fails undoes the ones before it, last first,
// and says so in its box (and names those that keep the new name in a second one); false then.
bool RenameAll(const std::vector<FolderRename>& plan, std::vector<FolderRename>& done) {
    for (const FolderRename& rename : plan) {
        const Status renamed = CurrentServices().files->RenamePath(rename.from, rename.to);
        if (!renamed) {
            const std::wstring notRestored = UndoRenames(done);
            done.clear();
            ShowLaunchError(text::kErrorRenameFolder, rename.from + L"  ->  " + rename.to, renamed.detail(),
                            UndoEnding(text::kErrorRenameFolder, notRestored));
            ReportNotRestored(notRestored);
            return false;
        }
        done.push_back(rename);
    }
    return true;
}

// Writes "Product_Language"; when that fails, the renames `done` are undone and the box says what is
// left. False then.
bool WriteMystLanguageOrUndo(std::uint8_t languageIndex, const std::vector<FolderRename>& done) {
    const Status written = WriteGameLanguage(kMystKey, kMystLanguageValue, LongName(languageIndex));
    if (written) return true;
    const std::wstring notRestored = UndoRenames(done);
    ReportNotWritten(kMystKey, kMystLanguageValue, LongName(languageIndex), written,
                     UndoEnding(text::kErrorSaveLanguage, notRestored));
    ReportNotRestored(notRestored);
    return false;
}

enum class Quietly { No, Yes };

// The switch's renames; nothing, after the look-up box (unless quietly), when a folder could not be
// looked at.
std::optional<std::vector<FolderRename>> PlanOrReport(std::uint8_t languageIndex, Quietly quietly = Quietly::No) {
    std::wstring notLookedAt;
    std::vector<FolderRename> plan = PlanMystFolderSwitch(languageIndex, &notLookedAt);
    if (notLookedAt.empty()) return plan;
    if (quietly == Quietly::No) ShowLaunchError(text::kErrorLookUp, notLookedAt, L"");
    return std::nullopt;
}

// Whether HKEY_LOCAL_MACHINE already holds `value`, written as it stands.
bool ValueHolds(const wchar_t* key, const wchar_t* valueName, const std::wstring& value) {
    return CurrentServices().registry->ReadValue(Hive::LocalMachine, key, valueName, RegistryValue::Empty()) ==
           RegistryValue::OfText(value);
}

ChangeRoute ValueRoute(const wchar_t* key, const wchar_t* valueName, const std::wstring& value) {
    return ChooseValueRoute(ValueHolds(key, valueName, value),
                            CurrentServices().registry->MayWriteKey(Hive::LocalMachine, key));
}

ChangeRoute UruValueRoute(std::uint8_t languageIndex) {
    return ValueRoute(kUruKey, kUruLanguageValue, ShortCode(languageIndex));
}

// The two changes of a Myst IV switch and the rights each needs: the renames in the data folder
// (none needed when the plan is empty) and the language value.
struct MystRoutes {
    std::optional<std::vector<FolderRename>> plan;
    RouteChoice folders;
    ChangeRoute value = ChangeRoute::NotNeeded;
};
MystRoutes MystRoutesFor(std::uint8_t languageIndex, Quietly quietly = Quietly::No) {
    MystRoutes routes;
    routes.plan = PlanOrReport(languageIndex, quietly);
    if (!routes.plan) return routes;
    if (!routes.plan->empty()) routes.folders = ChooseFolderRoute(GatherFolderFacts(State().MystFolder + L"\\data"));
    routes.value = ValueRoute(kMystKey, kMystLanguageValue, LongName(languageIndex));
    return routes;
}

// The game would read a copy of the value that the player's VirtualStore may hold in place of the
// one under HKEY_LOCAL_MACHINE: it goes, once that value holds. False after a box when it stays.
bool RemoveVirtualCopyOrReport(const wchar_t* key, const wchar_t* valueName) {
    const Status removed = RemoveVirtualCopy(key, valueName);
    if (removed) return true;
    const std::wstring copy =
        L"HKEY_CURRENT_USER\\" +
        VirtualStoreKey(key, CurrentServices().registry->ThirtyTwoBitViewIsWow6432Node()) + L"\\" + valueName;
    ShowLaunchError(text::kErrorVirtualCopy, copy, removed.detail());
    return false;
}

// Asks the elevated part for `command`; nothing when it made the change, else how it ended.
std::optional<LaunchOutcome> AskFor(const ElevatedCommand& command, LaunchWindow& window) {
    switch (AskElevatedPart(command, window.Handle())) {
        case ElevatedOutcome::Done: return std::nullopt;
        case ElevatedOutcome::Declined: return LaunchOutcome::Declined;
        case ElevatedOutcome::Failed: break;
    }
    return LaunchOutcome::ElevatedFailed;
}

}  // namespace

std::uint8_t FirstSelectedLanguage(std::span<const bool> selected) {
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (selected[i]) return static_cast<std::uint8_t>(i);
    }
    return 0;
}

// Renames of one language touch only that language's two names, so testing every language
// before renaming any gives the same renames as testing each just before its own. The chosen
// language is enabled after all others are disabled, so that a run cut off half way never leaves
// more languages enabled than there were.
std::vector<FolderRename> PlanMystFolderSwitch(std::uint8_t chosenIndex, std::wstring* notLookedAt) {
    FileSystem& files = *CurrentServices().files;
    const std::wstring data = State().MystFolder + L"\\data\\";
    std::vector<FolderRename> plan;
    // A folder that could not be looked at may be enabled: no rename is planned on a guess.
    const auto has = [&](const std::wstring& path) {
        const Presence presence = files.LookUp(path, ListingScope::FilesAndFolders);
        if (presence == Presence::Unknown && notLookedAt != nullptr && notLookedAt->empty()) *notLookedAt = path;
        return presence == Presence::Present;
    };
    for (std::uint8_t i = 0; i < kLanguageCount; ++i) {
        const std::wstring enabled = data + LongName(i);
        if (i != chosenIndex && has(enabled)) plan.push_back({enabled, data + L"x" + LongName(i)});
    }
    const std::wstring chosenDisabled = data + L"x" + LongName(chosenIndex);
    if (has(chosenDisabled)) plan.push_back({chosenDisabled, data + LongName(chosenIndex)});
    if (notLookedAt != nullptr && !notLookedAt->empty()) plan.clear();
    return plan;
}

namespace {

// A run record of the installer left in the data folder (its own name or the new one) means a run
// was cut off there and is not yet put in order; the folders it names must keep their names until
// the installer has done so. Nothing when there is none; else the outcome, after a box.
std::optional<LaunchOutcome> RefuseWhileARunIsCutOff() {
    const std::wstring data = State().MystFolder + L"\\data\\";
    for (const wchar_t* name : {kRunRecordName, kRunRecordUpdateName}) {
        const std::wstring record = data + name;
        switch (CurrentServices().files->LookUp(record, ListingScope::FilesOnly)) {
            case Presence::Absent: break;
            case Presence::Present:
                ShowLaunchError(text::kErrorRunLeft, record, {});
                return LaunchOutcome::Refused;
            case Presence::Unknown:
                ShowLaunchError(text::kErrorLookUp, record, {});
                return LaunchOutcome::RenameFailed;
        }
    }
    return std::nullopt;
}

}  // namespace

LaunchOutcome SwitchMystLanguage(std::uint8_t languageIndex) {
    if (const auto refused = RefuseWhileARunIsCutOff()) return *refused;
    if (CurrentServices().rights->RunsAsAdministrator() && RefuseReparsePoints(MystLanguageEntries()) != LinkCheck::Clear)
        return LaunchOutcome::LinkRefused;
    const std::optional<std::vector<FolderRename>> plan = PlanOrReport(languageIndex);
    if (!plan) return LaunchOutcome::RenameFailed;
    std::vector<FolderRename> done;
    if (!RenameAll(*plan, done)) return LaunchOutcome::RenameFailed;
    if (!WriteMystLanguageOrUndo(languageIndex, done)) return LaunchOutcome::RegistryFailed;
    return LaunchOutcome::Switched;
}

bool WriteMystLanguage(std::uint8_t languageIndex) {
    if (const Status written = WriteGameLanguage(kMystKey, kMystLanguageValue, LongName(languageIndex)); !written) {
        ReportNotWritten(kMystKey, kMystLanguageValue, LongName(languageIndex), written);
        return false;
    }
    return true;
}

bool WriteUruLanguage(std::uint8_t languageIndex) {
    if (const Status written = WriteGameLanguage(kUruKey, kUruLanguageValue, ShortCode(languageIndex)); !written) {
        ReportNotWritten(kUruKey, kUruLanguageValue, ShortCode(languageIndex), written);
        return false;
    }
    return true;
}

LaunchOutcome RunMystWithLanguage(std::uint8_t languageIndex, LaunchWindow& window) {
    if (const auto refused = RefuseWhileARunIsCutOff()) return *refused;
    const MystRoutes routes = MystRoutesFor(languageIndex);
    if (!routes.plan) return LaunchOutcome::RenameFailed;
    if (routes.folders.route == ChangeRoute::Refused) {
        ShowRefusal(routes.folders);
        return LaunchOutcome::Refused;
    }
    if (routes.folders.route == ChangeRoute::Elevated) {
        // The elevated part looks at the folders afresh and makes the whole switch.
        if (const auto failed = AskFor({ElevatedTask::MystSwitch, languageIndex}, window)) return *failed;
    } else {
        if (CurrentServices().rights->RunsAsAdministrator() &&
            RefuseReparsePoints(MystLanguageEntries()) != LinkCheck::Clear) {
            return LaunchOutcome::LinkRefused;
        }
        std::vector<FolderRename> done;
        if (!RenameAll(*routes.plan, done)) return LaunchOutcome::RenameFailed;
        if (routes.value == ChangeRoute::InProcess) {
            if (!WriteMystLanguageOrUndo(languageIndex, done)) return LaunchOutcome::RegistryFailed;
        } else if (routes.value == ChangeRoute::Elevated) {
            if (const auto failed = AskFor({ElevatedTask::MystLanguage, languageIndex}, window)) {
                // Declined or failed: the folders get their names back, and nothing has changed.
                ReportNotRestored(UndoRenames(done));
                return *failed;
            }
        }
    }
    if (!RemoveVirtualCopyOrReport(kMystKey, kMystLanguageValue)) return LaunchOutcome::VirtualCopyFailed;
    const std::wstring& folder = State().MystFolder;
    return StartGame(folder, folder + L"\\bin\\myst4.exe", window);
}

LaunchOutcome RunUruWithLanguage(std::uint8_t languageIndex, UruFolderChoice folder, LaunchWindow& window) {
    switch (UruValueRoute(languageIndex)) {
        case ChangeRoute::NotNeeded: break;
        case ChangeRoute::InProcess:
            if (!WriteUruLanguage(languageIndex)) return LaunchOutcome::RegistryFailed;
            break;
        case ChangeRoute::Elevated:
            if (const auto failed = AskFor({ElevatedTask::UruLanguage, languageIndex}, window)) return *failed;
            break;
        case ChangeRoute::Refused: return LaunchOutcome::Refused;  // a value write is never refused
    }
    if (!RemoveVirtualCopyOrReport(kUruKey, kUruLanguageValue)) return LaunchOutcome::VirtualCopyFailed;
    const SharedState& state = State();
    const std::wstring& uruFolder =
        folder == UruFolderChoice::Alternative && !state.AlternativeUruFolder.empty() ? state.AlternativeUruFolder
                                                                                      : state.UruFolder;
    return StartGame(uruFolder, uruFolder + L"\\uruexplorer.exe", window);
}

bool MystStartAsks(std::uint8_t languageIndex) {
    const MystRoutes routes = MystRoutesFor(languageIndex, Quietly::Yes);
    if (!routes.plan || routes.folders.route == ChangeRoute::Refused) return false;
    const bool asks = routes.folders.route == ChangeRoute::Elevated || routes.value == ChangeRoute::Elevated;
    return asks && ElevatedPartCanAsk();
}

bool UruStartAsks(std::uint8_t languageIndex) {
    return UruValueRoute(languageIndex) == ChangeRoute::Elevated && ElevatedPartCanAsk();
}

}  // namespace pellarine
