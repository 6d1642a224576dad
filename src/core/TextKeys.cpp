#include "core/TextKeys.h"

#include "core/Languages.h"

namespace pellarine::text {

std::vector<std::wstring_view> AllTextKeys() {
    std::vector<std::wstring_view> keys = {
        kMainTabWelcome, kMainTabLang, kMainTabJournal, kMainLabelWelcome, kMainLabelWebsite, kMainFrameLang,
        kMainButtonRunUru, kMainButtonRunUntilUru, kMainButtonConfig, kMainButtonRunMyst4, kMainFrameJournal,
        kMainButtonBrowse, kMainButtonExtract, kMainLabelSavegamePath, kMainLabelExtractDir,
        kMainLabelImageFileFormat, kMainLabelTextFileFormat, kMainLabelFormatInfo, kMainLabelVersion,
        kFolderDialogInfo, kFileDialogTitle, kFileDialogFileFormat, kExtractStatusCheck, kExtractStatusSearch,
        kExtractStatusExtract, kConfigTitle, kConfigLabelInfo, kConfigButtonStart, kConfigButtonCancel,
        kConfigStatusCalcTasks, kConfigStatusSearchFor, kConfigStatusCopyFile, kConfigStatusUninstall,
        kConfigStatusFinish,
        kErrorCopyRead, kErrorCopyLength, kErrorCopyName,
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
          &kErrorRecordNotTrusted}) {
        for (std::wstring_view piece : {message->title, message->text, message->text2, message->text3}) {
            if (!piece.empty()) keys.push_back(piece);
        }
    }
    return keys;
}

}  // namespace pellarine::text
