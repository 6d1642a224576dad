#include "core/TextKeys.h"

#include <algorithm>

#include "core/Languages.h"

namespace pellarine::text {
namespace {

// The original key table names the first six languages; a language added later is an added key.
constexpr std::size_t kKeyTableLanguageCount = 6;
static_assert(kLanguageCount >= kKeyTableLanguageCount);

void AddPieces(std::vector<std::wstring_view>& keys, const Message& message) {
    for (std::wstring_view piece : {message.title, message.text, message.text2, message.text3}) {
        if (!piece.empty()) keys.push_back(piece);
    }
}

}  // namespace

std::vector<std::wstring_view> AllTextKeys() {
    std::vector<std::wstring_view> keys = {
        kMainTabWelcome, kMainTabLang, kMainTabJournal, kMainLabelWelcome, kMainLabelWebsite, kMainFrameLang,
        kMainButtonRunUru, kMainButtonRunUntilUru, kMainButtonConfig, kMainButtonRunMyst4, kMainFrameJournal,
        kMainButtonBrowse, kMainButtonExtract, kMainLabelSavegamePath, kMainLabelExtractDir,
        kMainLabelImageFileFormat, kMainLabelTextFileFormat, kMainLabelFormatInfo, kMainLabelVersion,
        kMainLabelCredits, kMainLabelAttribution,
        kFolderDialogInfo, kFileDialogTitle, kFileDialogFileFormat, kExtractStatusCheck, kExtractStatusSearch,
        kExtractStatusExtract, kConfigTitle, kConfigLabelInfo, kConfigButtonStart, kConfigButtonCancel,
        kConfigStatusCalcTasks, kConfigStatusSearchFor, kConfigStatusCopyFile, kConfigStatusUninstall,
        kConfigStatusFinish,
        kErrorCopyRead, kErrorCopyLength, kErrorCopyName, kErrorRemovedBefore,
        kJournalBookLanguage, kJournalBookTitle, kJournalBookPage, kJournalBookPicture, kJournalBookCutShort,
    };
    for (const MystLanguage& language : kMystLanguages) keys.push_back(language.textKey);
    for (const Message* message :
         {&kErrorCreateWindow, &kErrorInvalidPath, &kErrorInvalidData, &kInfoExtractDone, &kErrorMissingPlaceholder,
          &kErrorUndefinedValue, &kErrorInvalidChar, &kErrorPatternTooLong, &kErrorReadSavegame,
          &kErrorDamagedSavegame, &kErrorWritePageFile, &kErrorSavegameOverwrite, &kErrorMystRunning, &kInfoLowDiskSpace, &kInfoChangeDvd,
          &kErrorCopyFailed, &kErrorDeleteFailed, &kErrorReparsePoint, &kErrorFolderNotRemoved, &kErrorRestoreFile, &kErrorTakeBack,
          &kErrorLookUp, &kErrorRunRecord, &kErrorCutOffRun, &kErrorTwoFolders,
          &kErrorRenameFolder,
          &kErrorRestoreFolder, &kErrorSaveLanguage, &kErrorGameFolder, &kErrorGameStart, &kErrorVirtualCopy, &kErrorNotProtected,
          &kErrorRightsUnknown, &kErrorProgramFolder, &kErrorElevatedPart, &kErrorElevatedCommand,
          &kErrorRecordNotTrusted, &kErrorRecordDamaged, &kErrorRecordOtherKind, &kErrorRunLeft, &kErrorNamesTaken}) {
        AddPieces(keys, *message);
    }
    return keys;
}

std::vector<std::wstring_view> KeyTableKeys() {
    std::vector<std::wstring_view> keys = {
        kMainTabWelcome, kMainTabLang, kMainTabJournal, kMainLabelWelcome, kMainLabelWebsite, kMainFrameLang,
        kMainButtonRunUru, kMainButtonRunUntilUru, kMainButtonConfig, kMainButtonRunMyst4, kMainFrameJournal,
        kMainButtonBrowse, kMainButtonExtract, kMainLabelSavegamePath, kMainLabelExtractDir,
        kMainLabelImageFileFormat, kMainLabelTextFileFormat, kMainLabelFormatInfo, kMainLabelVersion,
        kFolderDialogInfo, kFileDialogTitle, kFileDialogFileFormat, kExtractStatusCheck, kExtractStatusSearch,
        kExtractStatusExtract, kConfigTitle, kConfigLabelInfo, kConfigButtonStart, kConfigButtonCancel,
        kConfigStatusCalcTasks, kConfigStatusSearchFor, kConfigStatusCopyFile, kConfigStatusUninstall,
    };
    for (std::size_t k = 0; k < kKeyTableLanguageCount; ++k) keys.push_back(kMystLanguages[k].textKey);
    for (const Message* message : {&kErrorInvalidPath, &kErrorInvalidData, &kInfoExtractDone, &kErrorMissingPlaceholder,
                                   &kErrorUndefinedValue, &kErrorInvalidChar, &kErrorMystRunning, &kInfoLowDiskSpace,
                                   &kInfoChangeDvd}) {
        AddPieces(keys, *message);
    }
    return keys;
}

std::vector<std::wstring_view> AddedKeys() {
    const std::vector<std::wstring_view> table = KeyTableKeys();
    std::vector<std::wstring_view> added = AllTextKeys();
    std::erase_if(added, [&](std::wstring_view key) { return std::ranges::find(table, key) != table.end(); });
    return added;
}

bool IsAddedKey(std::wstring_view key) {
    static const std::vector<std::wstring_view> added = AddedKeys();
    return std::ranges::find(added, key) != added.end();
}

}  // namespace pellarine::text
