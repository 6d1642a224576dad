#include "core/GameLaunch.h"

#include "core/FolderLinks.h"
#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/RegistryKeys.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/TextKeys.h"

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
        services.launcher->SetCurrentFolder(previousFolder);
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

LaunchOutcome RunMystWithLanguage(std::uint8_t languageIndex, LaunchWindow& window) {
    if (RefuseReparsePoints(MystLanguageEntries()) != LinkCheck::Clear) return LaunchOutcome::LinkRefused;
    std::wstring notLookedAt;
    const std::vector<FolderRename> plan = PlanMystFolderSwitch(languageIndex, &notLookedAt);
    if (!notLookedAt.empty()) {
        ShowLaunchError(text::kErrorLookUp, notLookedAt, L"");
        return LaunchOutcome::RenameFailed;
    }
    std::vector<FolderRename> done;
    for (const FolderRename& rename : plan) {
        const Status renamed = CurrentServices().files->RenamePath(rename.from, rename.to);
        if (!renamed) {
            const std::wstring notRestored = UndoRenames(done);
            ShowLaunchError(text::kErrorRenameFolder, rename.from + L"  ->  " + rename.to, renamed.detail(),
                            UndoEnding(text::kErrorRenameFolder, notRestored));
            ReportNotRestored(notRestored);
            return LaunchOutcome::RenameFailed;
        }
        done.push_back(rename);
    }
    if (const Status written = WriteGameLanguage(kMystKey, kMystLanguageValue, LongName(languageIndex)); !written) {
        const std::wstring notRestored = UndoRenames(done);
        ReportNotWritten(kMystKey, kMystLanguageValue, LongName(languageIndex), written,
                         UndoEnding(text::kErrorSaveLanguage, notRestored));
        ReportNotRestored(notRestored);
        return LaunchOutcome::RegistryFailed;
    }
    const std::wstring& folder = State().MystFolder;
    return StartGame(folder, folder + L"\\bin\\myst4.exe", window);
}

LaunchOutcome RunUruWithLanguage(std::uint8_t languageIndex, UruFolderChoice folder, LaunchWindow& window) {
    if (const Status written = WriteGameLanguage(kUruKey, kUruLanguageValue, ShortCode(languageIndex)); !written) {
        ReportNotWritten(kUruKey, kUruLanguageValue, ShortCode(languageIndex), written);
        return LaunchOutcome::RegistryFailed;
    }
    const SharedState& state = State();
    const std::wstring& uruFolder =
        folder == UruFolderChoice::Alternative && !state.AlternativeUruFolder.empty() ? state.AlternativeUruFolder
                                                                                      : state.UruFolder;
    return StartGame(uruFolder, uruFolder + L"\\uruexplorer.exe", window);
}

}  // namespace pellarine
