#pragma once
// Every key the program looks up in Language.ini. The code names a key only through these
// constants; the test of the shipped language files holds every file to exactly this list, and
// finds any key written anywhere else in the sources.
//
// Players have made language files from the original key table (KeyTableKeys()): a key of it that
// their file lacks shows the missing-text marker, as it always did. Every key added since
// (AddedKeys()) falls back to the English text built into the program (GetText), so such a file
// keeps working; README.md lists the added keys for translators.

#include <array>
#include <string_view>
#include <vector>

namespace pellarine::text {

// A keyed message box: the title ("/t") and the pieces of its text ("/s", or "/s1", "/s2" and
// "/s3", which a message joins or chooses between as its caller says).
struct Message {
    std::wstring_view title;
    std::wstring_view text;         // "/s" or "/s1"
    std::wstring_view text2 = {};   // "/s2"
    std::wstring_view text3 = {};   // "/s3"
};

// ---- Main window --------------------------------------------------------------------------------
inline constexpr std::wstring_view kMainTabWelcome = L"main_tab_welcome";
inline constexpr std::wstring_view kMainTabLang = L"main_tab_lang";
inline constexpr std::wstring_view kMainTabJournal = L"main_tab_journal";
inline constexpr std::wstring_view kMainLabelWelcome = L"main_label_welcome";
inline constexpr std::wstring_view kMainLabelWebsite = L"main_label_website";
inline constexpr std::wstring_view kMainFrameLang = L"main_frame_lang";
inline constexpr std::wstring_view kMainButtonRunUru = L"main_button_runuru";
inline constexpr std::wstring_view kMainButtonRunUntilUru = L"main_button_runuu";
inline constexpr std::wstring_view kMainButtonConfig = L"main_button_config";
inline constexpr std::wstring_view kMainButtonRunMyst4 = L"main_button_runmyst4";
inline constexpr std::wstring_view kMainFrameJournal = L"main_frame_journal";
inline constexpr std::wstring_view kMainButtonBrowse = L"main_button_browse";
inline constexpr std::wstring_view kMainButtonExtract = L"main_button_extract";
inline constexpr std::wstring_view kMainLabelSavegamePath = L"main_label_savegamepath";
inline constexpr std::wstring_view kMainLabelExtractDir = L"main_label_extractdir";
inline constexpr std::wstring_view kMainLabelImageFileFormat = L"main_label_imagefileformat";
inline constexpr std::wstring_view kMainLabelTextFileFormat = L"main_label_textfileformat";
inline constexpr std::wstring_view kMainLabelFormatInfo = L"main_label_formatinfo";
inline constexpr std::wstring_view kMainLabelVersion = L"main_label_version";
// The credits after the welcome text, and who made the program, at the end of the version label.
inline constexpr std::wstring_view kMainLabelCredits = L"main_label_credits";
inline constexpr std::wstring_view kMainLabelAttribution = L"main_label_attribution";

// The languages' names are kMystLanguages' text keys (core/Languages.h).

inline constexpr Message kErrorCreateWindow{L"msg_error_createwindow/t", L"msg_error_createwindow/s"};

// ---- Journal tab, dialogs and extraction --------------------------------------------------------
inline constexpr std::wstring_view kFolderDialogInfo = L"ddialog_info";
inline constexpr std::wstring_view kFileDialogTitle = L"fdialog_title";
inline constexpr std::wstring_view kFileDialogFileFormat = L"fdialog_fileformat";
inline constexpr std::wstring_view kExtractStatusCheck = L"extract_status_check";
inline constexpr std::wstring_view kExtractStatusSearch = L"extract_status_search";
inline constexpr std::wstring_view kExtractStatusExtract = L"extract_status_extract";

inline constexpr Message kErrorInvalidPath{L"msg_error_invalidpath/t", L"msg_error_invalidpath/s1",
                                           L"msg_error_invalidpath/s2"};
inline constexpr Message kErrorInvalidData{L"msg_error_invaliddata/t", L"msg_error_invaliddata/s"};
inline constexpr Message kInfoExtractDone{L"msg_info_extractdone/t", L"msg_info_extractdone/s1",
                                          L"msg_info_extractdone/s2"};
inline constexpr Message kErrorMissingPlaceholder{L"msg_error_missingplaceholder/t",
                                                  L"msg_error_missingplaceholder/s1",
                                                  L"msg_error_missingplaceholder/s2"};
inline constexpr Message kErrorUndefinedValue{L"msg_error_undefinedvalue/t", L"msg_error_undefinedvalue/s1",
                                              L"msg_error_undefinedvalue/s2"};
inline constexpr Message kErrorInvalidChar{L"msg_error_invalidchar/t", L"msg_error_invalidchar/s1",
                                           L"msg_error_invalidchar/s2"};
inline constexpr Message kErrorPatternTooLong{L"msg_error_patterntoolong/t", L"msg_error_patterntoolong/s1",
                                              L"msg_error_patterntoolong/s2"};
inline constexpr Message kErrorReadSavegame{L"msg_error_readsavegame/t", L"msg_error_readsavegame/s"};
inline constexpr Message kErrorDamagedSavegame{L"msg_error_damagedsavegame/t", L"msg_error_damagedsavegame/s1",
                                               L"msg_error_damagedsavegame/s2", L"msg_error_damagedsavegame/s3"};
inline constexpr Message kErrorWritePageFile{L"msg_error_writepagefile/t", L"msg_error_writepagefile/s"};
inline constexpr Message kErrorSavegameOverwrite{L"msg_error_savegameoverwrite/t", L"msg_error_savegameoverwrite/s"};

// ---- The journal book (pellarine-journal --html) ------------------------------------------------
inline constexpr std::wstring_view kJournalBookLanguage = L"journal_book_lang";  // its HTML language tag
inline constexpr std::wstring_view kJournalBookTitle = L"journal_book_title";
inline constexpr std::wstring_view kJournalBookPage = L"journal_book_page";
inline constexpr std::wstring_view kJournalBookPicture = L"journal_book_picture";
inline constexpr std::wstring_view kJournalBookCutShort = L"journal_book_cutshort";

// ---- Installer window ---------------------------------------------------------------------------
inline constexpr std::wstring_view kConfigTitle = L"config_title";
inline constexpr std::wstring_view kConfigLabelInfo = L"config_label_info";
inline constexpr std::wstring_view kConfigButtonStart = L"config_button_start";
inline constexpr std::wstring_view kConfigButtonCancel = L"config_button_cancel";
inline constexpr std::wstring_view kConfigStatusCalcTasks = L"config_status_calctasks";
inline constexpr std::wstring_view kConfigStatusSearchFor = L"config_status_searchfor";
inline constexpr std::wstring_view kConfigStatusCopyFile = L"config_status_copyfile";
inline constexpr std::wstring_view kConfigStatusUninstall = L"config_status_uninstall";
inline constexpr std::wstring_view kConfigStatusFinish = L"config_status_finish";
// The reasons a copy failed, shown inside msg_error_copyfailed.
inline constexpr std::wstring_view kErrorCopyRead = L"msg_error_copyread/s";
// Ends a box of the adding step after a removal in the same run: the languages it removed follow.
inline constexpr std::wstring_view kErrorRemovedBefore = L"msg_error_removedbefore/s";
inline constexpr std::wstring_view kErrorCopyLength = L"msg_error_copylength/s";
inline constexpr std::wstring_view kErrorCopyName = L"msg_error_copyname/s";

inline constexpr Message kErrorMystRunning{L"msg_error_mystrunning/t", L"msg_error_mystrunning/s"};
inline constexpr Message kInfoLowDiskSpace{L"msg_info_lowdiskspace/t", L"msg_info_lowdiskspace/s1",
                                           L"msg_info_lowdiskspace/s2"};
inline constexpr Message kInfoChangeDvd{L"msg_info_changedvd/t", L"msg_info_changedvd/s1", L"msg_info_changedvd/s2"};
inline constexpr Message kErrorCopyFailed{L"msg_error_copyfailed/t", L"msg_error_copyfailed/s1",
                                          L"msg_error_copyfailed/s2", L"msg_error_copyfailed/s3"};
inline constexpr Message kErrorDeleteFailed{L"msg_error_deletefailed/t", L"msg_error_deletefailed/s1",
                                            L"msg_error_deletefailed/s2"};
// A link (junction, symbolic link) where something would be changed: nothing is.
inline constexpr Message kErrorReparsePoint{L"msg_error_reparsepoint/t", L"msg_error_reparsepoint/s1",
                                            L"msg_error_reparsepoint/s2"};
inline constexpr Message kErrorFolderNotRemoved{L"msg_error_foldernotremoved/t", L"msg_error_foldernotremoved/s1",
                                                L"msg_error_foldernotremoved/s2", L"msg_error_foldernotremoved/s3"};
inline constexpr Message kErrorRestoreFile{L"msg_error_restorefile/t", L"msg_error_restorefile/s1",
                                           L"msg_error_restorefile/s2"};
inline constexpr Message kErrorTakeBack{L"msg_error_takeback/t", L"msg_error_takeback/s"};
inline constexpr Message kErrorLookUp{L"msg_error_lookup/t", L"msg_error_lookup/s1", L"msg_error_lookup/s2"};
inline constexpr Message kErrorRunRecord{L"msg_error_runrecord/t", L"msg_error_runrecord/s1", L"msg_error_runrecord/s2",
                                         L"msg_error_runrecord/s3"};
inline constexpr Message kErrorCutOffRun{L"msg_error_cutoffrun/t", L"msg_error_cutoffrun/s"};
inline constexpr Message kErrorTwoFolders{L"msg_error_twofolders/t", L"msg_error_twofolders/s1",
                                          L"msg_error_twofolders/s2"};

// ---- Starting the games -------------------------------------------------------------------------
inline constexpr Message kErrorRenameFolder{L"msg_error_renamefolder/t", L"msg_error_renamefolder/s1",
                                            L"msg_error_renamefolder/s2", L"msg_error_renamefolder/s3"};
inline constexpr Message kErrorRestoreFolder{L"msg_error_restorefolder/t", L"msg_error_restorefolder/s1",
                                             L"msg_error_restorefolder/s2"};
inline constexpr Message kErrorSaveLanguage{L"msg_error_savelanguage/t", L"msg_error_savelanguage/s1",
                                            L"msg_error_savelanguage/s2", L"msg_error_savelanguage/s3"};
inline constexpr Message kErrorGameFolder{L"msg_error_gamefolder/t", L"msg_error_gamefolder/s1",
                                          L"msg_error_gamefolder/s2"};
inline constexpr Message kErrorGameStart{L"msg_error_gamestart/t", L"msg_error_gamestart/s1",
                                         L"msg_error_gamestart/s2"};
// The player's virtual copy of a game's value, which the game would read in place of the one saved.
inline constexpr Message kErrorVirtualCopy{L"msg_error_virtualcopy/t", L"msg_error_virtualcopy/s1",
                                           L"msg_error_virtualcopy/s2"};

// ---- Rights ---------------------------------------------------------------------------------------
// A change refused: a protected folder below or behind one others may change, a descriptor that
// could not be read, a program folder others may change (the elevated part starts only from one
// they may not), the elevated part that could not start or ended without saying why, a command it
// refused, a run record it does not trust.
inline constexpr Message kErrorNotProtected{L"msg_error_notprotected/t", L"msg_error_notprotected/s1",
                                            L"msg_error_notprotected/s2"};
inline constexpr Message kErrorRightsUnknown{L"msg_error_rightsunknown/t", L"msg_error_rightsunknown/s1",
                                             L"msg_error_rightsunknown/s2"};
inline constexpr Message kErrorProgramFolder{L"msg_error_programfolder/t", L"msg_error_programfolder/s1",
                                             L"msg_error_programfolder/s2"};
inline constexpr Message kErrorElevatedPart{L"msg_error_elevatedpart/t", L"msg_error_elevatedpart/s1",
                                            L"msg_error_elevatedpart/s2", L"msg_error_elevatedpart/s3"};
inline constexpr Message kErrorElevatedCommand{L"msg_error_elevatedcommand/t", L"msg_error_elevatedcommand/s"};
inline constexpr Message kErrorRecordNotTrusted{L"msg_error_recordnottrusted/t", L"msg_error_recordnottrusted/s1",
                                                L"msg_error_recordnottrusted/s2"};
inline constexpr Message kErrorRecordDamaged{L"msg_error_recorddamaged/t", L"msg_error_recorddamaged/s1",
                                             L"msg_error_recorddamaged/s2", L"msg_error_recorddamaged/s3"};
inline constexpr Message kErrorNamesTaken{L"msg_error_namestaken/t", L"msg_error_namestaken/s1",
                                          L"msg_error_namestaken/s2"};
inline constexpr Message kErrorRunLeft{L"msg_error_runleft/t", L"msg_error_runleft/s1", L"msg_error_runleft/s2"};
inline constexpr Message kErrorRecordOtherKind{L"msg_error_recordotherkind/t", L"msg_error_recordotherkind/s1",
                                               L"msg_error_recordotherkind/s2"};

// Every key above, each once: the plain keys, the language names and every piece of every message.
std::vector<std::wstring_view> AllTextKeys();

// The keys of the original key table, which players' language files are written to.
std::vector<std::wstring_view> KeyTableKeys();
// The keys of AllTextKeys() beyond that table, in its order: each falls back to English.
std::vector<std::wstring_view> AddedKeys();
bool IsAddedKey(std::wstring_view key);

}  // namespace pellarine::text
