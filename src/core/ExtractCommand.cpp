#include "core/ExtractCommand.h"

#include <algorithm>
#include <vector>

#include "core/CodePage.h"
#include "core/FileNamePattern.h"
#include "core/FolderLinks.h"
#include "core/JournalReader.h"
#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/Services.h"
#include "core/TextKeys.h"

namespace pellarine {
namespace {

void ShowInvalidPath(std::wstring_view textKey) {
    ShowMessage(text::kErrorInvalidPath, GetText(textKey), MessageIcon::Warning);
}

}  // namespace

std::wstring ExtractStatusText(std::int32_t pagesDone) {
    return std::to_wstring(pagesDone) + L" " + GetText(text::kExtractStatusExtract);
}

JournalMessage JournalOutcomeMessage(const JournalOutcome& outcome) {
    const auto withPlace = [&](std::wstring text) {
        if (!outcome.path.empty()) text += L"\r\n\r\n" + outcome.path;
        if (!outcome.detail.empty()) text += L"\r\n" + outcome.detail;
        return text;
    };
    switch (outcome.result) {
        case JournalResult::Extracted:
            return {TextAroundNumber(GetText(text::kInfoExtractDone.text), outcome.pages,
                                     GetText(text::kInfoExtractDone.text2)),
                    GetText(text::kInfoExtractDone.title), MessageIcon::Information};
        case JournalResult::NotASavegame:
            return {GetText(text::kErrorInvalidData.text), GetText(text::kErrorInvalidData.title), MessageIcon::Error};
        case JournalResult::CannotReadSavegame:
            return {withPlace(GetText(text::kErrorReadSavegame.text)), GetText(text::kErrorReadSavegame.title),
                    MessageIcon::Error};
        case JournalResult::DamagedSavegame:
            // The closing words say what of the damaged page is on disk.
            return {withPlace(TextAroundNumber(GetText(text::kErrorDamagedSavegame.text), outcome.pages,
                                               GetText(outcome.failedPageTextKept ? text::kErrorDamagedSavegame.text3
                                                                                  : text::kErrorDamagedSavegame.text2))),
                    GetText(text::kErrorDamagedSavegame.title), MessageIcon::Error};
        case JournalResult::CannotWritePageFile:
            return {withPlace(GetText(text::kErrorWritePageFile.text)), GetText(text::kErrorWritePageFile.title),
                    MessageIcon::Error};
        case JournalResult::OverwritesSavegame:
            return {withPlace(GetText(text::kErrorSavegameOverwrite.text)),
                    GetText(text::kErrorSavegameOverwrite.title),
                    MessageIcon::Warning};
    }
    return {};
}

JournalOutcome ExtractJournal(const std::wstring& savegamePath, const std::wstring& folder,
                              const JournalPatterns& patterns,
                              const std::function<void(const std::wstring&)>& showStatus,
                              const JournalPageObserver& observePage) {
    Services& services = CurrentServices();
    Result<std::unique_ptr<ReadableFile>> opened = services.files->OpenForReading(savegamePath);
    JournalOutcome outcome;
    if (!opened) {
        outcome = JournalFailure(JournalResult::CannotReadSavegame, 0, savegamePath, opened.detail());
    } else {
        std::unique_ptr<ReadableFile> file = opened.Take();
        const ReopenSavegame reopen = [&] { return services.files->OpenForReading(savegamePath).TakeOr(nullptr); };
        const JournalProgress progress = [&](std::int32_t pagesDone) {
            if (showStatus) {
                showStatus(pagesDone < 0 ? GetText(text::kExtractStatusSearch) : ExtractStatusText(pagesDone));
            }
            services.events->ProcessPendingEvents();
        };
        // The first reading names the page files; the search line stays while it runs.
        const std::vector<std::wstring> pageFiles =
            SurveyPageFiles(std::move(file), reopen, folder, patterns, *services.codePage, [&](std::int32_t pagesDone) {
                if (pagesDone < 0) progress(pagesDone);
                else services.events->ProcessPendingEvents();
            });
        const auto isSavegame = [&](const std::wstring& pageFile) {
            return services.processList->SameFile(pageFile, savegamePath);
        };
        if (const auto clash = std::find_if(pageFiles.begin(), pageFiles.end(), isSavegame); clash != pageFiles.end()) {
            outcome = JournalFailure(JournalResult::OverwritesSavegame, 0, *clash);
        } else if (!(file = reopen())) {
            outcome = JournalFailure(JournalResult::CannotReadSavegame, 0, savegamePath);
        } else {
            // The search line is up already.
            outcome = ReadJournal(std::move(file), reopen, folder, patterns, *services.files, *services.codePage,
                                  [&](std::int32_t pagesDone) {
                                      if (pagesDone >= 0) progress(pagesDone);
                                  },
                                  observePage);
        }
        if ((outcome.result == JournalResult::CannotReadSavegame ||
             outcome.result == JournalResult::DamagedSavegame) && outcome.path.empty()) {
            outcome.path = savegamePath;
        }
    }
    const JournalMessage message = JournalOutcomeMessage(outcome);
    ShowMessage(BoxTitle::InWords(message.title), message.text, message.icon);
    return outcome;
}

ExtractCommandOutcome RunExtractCommand(const ExtractRequest& request,
                                        const std::function<void(const std::wstring&)>& showStatus,
                                        const JournalPageObserver& observePage) {
    FileSystem& files = *CurrentServices().files;
    if (request.savegamePath.empty() || !files.PathExists(request.savegamePath, ListingScope::FilesOnly)) {
        ShowInvalidPath(text::kErrorInvalidPath.text);
        return {};
    }
    if (request.extractDir.empty() || !files.PathExists(request.extractDir, ListingScope::FilesAndFolders)) {
        ShowInvalidPath(text::kErrorInvalidPath.text2);
        return {};
    }
    // With the player's rights a link leads the pages only where the player may write anyway. Run
    // with administrator rights (as administrator, or where Windows asks nothing), a target folder
    // that is a link would lead them wherever it points: refused.
    if (CurrentServices().rights->RunsAsAdministrator() && RefuseReparsePoints({request.extractDir}) != LinkCheck::Clear)
        return {};
    const std::optional<FileNamePattern> imagePattern =
        ParseFileNamePatternOrWarn(request.imagePattern + L".jpg", PatternNumber::Image);
    if (!imagePattern) return {};
    const std::optional<FileNamePattern> textPattern =
        ParseFileNamePatternOrWarn(request.textPattern + L".txt", PatternNumber::Text);
    if (!textPattern) return {};
    const JournalPatterns patterns{*imagePattern, *textPattern};

    const JournalOutcome outcome =
        ExtractJournal(request.savegamePath, request.extractDir, patterns, showStatus, observePage);
    switch (outcome.result) {
        case JournalResult::Extracted: return {ExtractCommandResult::Extracted, outcome.pages, outcome.result};
        case JournalResult::NotASavegame:
        case JournalResult::OverwritesSavegame: return {ExtractCommandResult::InvalidInput, 0, outcome.result};
        case JournalResult::CannotReadSavegame:
        case JournalResult::DamagedSavegame:
        case JournalResult::CannotWritePageFile: break;
    }
    return {ExtractCommandResult::Failed, outcome.pages, outcome.result};
}

}  // namespace pellarine
