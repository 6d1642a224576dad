#include "core/ExtractCommand.h"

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
    // The target folder itself a link: with Pellarine's rights the pages would land wherever it leads.
    if (RefuseReparsePoints({request.extractDir}) != LinkCheck::Clear) return {};
    JournalPatterns patterns;
    patterns.ImagePattern = ParseFileNamePattern(request.imagePattern + L".jpg", PatternNumber::Image);
    if (patterns.ImagePattern.NumberFormat.empty()) return {};
    patterns.TextPattern = ParseFileNamePattern(request.textPattern + L".txt", PatternNumber::Text);
    if (patterns.TextPattern.NumberFormat.empty()) return {};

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
