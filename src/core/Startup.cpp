#include "core/Startup.h"

#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/RegistryKeys.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/TextKeys.h"

namespace pellarine {
namespace {

std::wstring ReadText(const wchar_t* key, const wchar_t* value) {
    return CurrentServices().registry->ReadValue(Hive::LocalMachine, key, value, RegistryValue::OfText(L"")).AsText();
}

void ShowLanguageFileMessage(const std::wstring& text) {
    ShowMessage(BoxTitle::InWords(kLanguageFileTitle), text, MessageIcon::Error);
}

bool HasBothFiles(const std::wstring& folder) {
    FileSystem& files = *CurrentServices().files;
    for (const wchar_t* file : kLanguageFiles)
        if (!files.PathExists(folder + L"\\" + file, ListingScope::FilesOnly)) return false;
    return true;
}

}  // namespace

std::wstring ChooseProgramFolder(const std::wstring& argumentText, const std::wstring& executableFolder,
                                 const FolderSecurityQuery& folderSecurity) {
    if (argumentText != kStaticPathArgument || !folderSecurity) return executableFolder;
    const std::wstring folder = kStaticProgramFolder;
    if (OnlyAdministratorsCanChange(folderSecurity(folder)) &&
        OnlyAdministratorsCanChange(folderSecurity(folder + L"\\Language.ini"))) {
        return folder;
    }
    return executableFolder;
}

StartupResult PrepareStartup(const std::wstring& argumentText, const std::wstring& executableFolder,
                             bool anotherInstanceRunning, const FolderSecurityQuery& folderSecurity) {
    if (anotherInstanceRunning) return StartupResult::EndProgram;

    SharedState& state = State();
    state.ProgramFolder = ChooseProgramFolder(argumentText, executableFolder, folderSecurity);

    const std::wstring languageFile = state.ProgramFolder + L"\\Language.ini";
    if (!CurrentServices().files->PathExists(languageFile, ListingScope::FilesOnly)) {
        ShowLanguageFileMessage(kLanguageFileMissingText);
        return StartupResult::EndProgram;
    }
    const LanguageFileLoad load = LoadLanguageFile(languageFile);
    switch (load.outcome) {
        case LanguageFileOutcome::Loaded:
            break;
        case LanguageFileOutcome::Empty:
            ShowLanguageFileMessage(kLanguageFileEmptyText);
            return StartupResult::EndProgram;
        case LanguageFileOutcome::Unreadable:
            ShowLanguageFileMessage(load.detail.empty() ? std::wstring(kLanguageFileUnreadableText)
                                                        : kLanguageFileUnreadableText + (L"\r\n\r\n" + load.detail));
            return StartupResult::EndProgram;
    }

    for (std::size_t i = 0; i < kLanguageCount; ++i) state.LanguageCodes[i] = kMystLanguages[i].code;

    state.UruFolder = ReadText(kUruKey, kUruFolderValue);
    state.AlternativeUruFolder = ReadText(kOwnKey, kAlternativeUruFolderValue);
    return StartupResult::Continue;
}

std::optional<std::size_t> FindLanguageIndex(const std::wstring& value, LanguageForm form) {
    std::wstring lower = value;
    for (wchar_t& ch : lower) {
        if (ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch - L'A' + L'a');
    }
    const auto& codes = State().LanguageCodes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::wstring candidate = codes[i].In(form);
        if (!candidate.empty() && candidate == lower) return i;
    }
    return std::nullopt;
}

void DetectInstalledLanguages() {
    SharedState& state = State();
    LanguageFlags flags{};
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        const std::wstring data = state.MystFolder + L"\\data\\";
        const std::wstring name = state.LanguageCodes[i].LongName();
        flags[i] = !name.empty() && (HasBothFiles(data + L"x" + name) || HasBothFiles(data + name));
    }
    state.InstalledLanguages = flags;
}

bool IsUntilUruInstalled() {
    const std::wstring& uruFolder = State().UruFolder;
    if (uruFolder.empty()) return false;
    return CurrentServices().files->PathExists(uruFolder + kUntilUruMarker, ListingScope::FilesOnly);
}

StartupSelections ComputeStartupSelections(const std::wstring& argumentText) {
    SharedState& state = State();
    StartupSelections selections;

    if (!state.UruFolder.empty()) {
        const auto index = FindLanguageIndex(ReadText(kUruKey, kUruLanguageValue), LanguageForm::ShortCode);
        if (index && *index < kUruLanguageCount) selections.uruLanguage = index;
    }

    state.MystFolder = ReadText(kMystKey, kMystFolderValue);
    if (!state.MystFolder.empty()) {
        DetectInstalledLanguages();
        selections.mystOptionEnabled = *state.InstalledLanguages;
        selections.mystLanguage = FindLanguageIndex(ReadText(kMystKey, kMystLanguageValue), LanguageForm::LongName);
    }

    if (!state.UruFolder.empty() && argumentText == kUruTabArgument) {
        selections.firstPage = StartPage::UruLanguage;
    } else if (!state.MystFolder.empty() && argumentText == kMystTabArgument) {
        selections.firstPage = StartPage::MystLanguage;
    } else if (argumentText == kJournalTabArgument) {
        selections.firstPage = StartPage::MystJournal;
    } else {
        selections.firstPage = StartPage::Welcome;
    }
    selections.hideMystTab = state.MystFolder.empty();
    selections.hideUruTab = state.UruFolder.empty();
    return selections;
}

std::wstring VersionNumberText(int major, int minor, int revision) {
    std::wstring revisionText = std::to_wstring(revision);
    if (revisionText.size() < 2) revisionText.insert(0, 2 - revisionText.size(), L'0');
    return std::to_wstring(major) + L"." + std::to_wstring(minor) + L"." + revisionText;
}

std::wstring VersionLabelText() {
    return GetText(text::kMainLabelVersion) + L" " + VersionNumberText(kVersionMajor, kVersionMinor, kVersionRevision) +
           L" - " + GetText(text::kMainLabelAttribution);
}

}  // namespace pellarine
