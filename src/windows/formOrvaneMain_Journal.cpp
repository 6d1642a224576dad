// The journal page's buttons: browsing for the savegame and the target folder, and the extraction.
#include <windows.h>

#include "core/ExtractCommand.h"
#include "core/LanguageFile.h"
#include "platform/Dialogs.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {

void formOrvaneMain::cmdBrowseSavegame_Click() {
    const std::wstring path =
        win32::ShowOpenFileDialog(static_cast<HWND>(NativeHandle()), GetText(L"fdialog_title"),
                                  GetText(L"fdialog_fileformat") + L"|*.m4s", L"c:\\");
    if (!path.empty()) Get(L"txtSavegamePath").SetText(path);
}

void formOrvaneMain::cmdBrowseExtractDir_Click() {
    const std::wstring folder = win32::BrowseForFolder(GetText(L"ddialog_info"));
    if (!folder.empty()) Get(L"txtExtractDir").SetText(folder);
}

void formOrvaneMain::cmdExtractJournal_Click() {
    if (extracting_) return;
    extracting_ = true;
    Get(L"cmdExtractJournal").SetEnabled(false);
    Get(L"picProgressContainer").SetVisible(true);
    ui::Control& progress = Get(L"lblProgress");
    progress.SetText(GetText(L"extract_status_check"));

    // The run keeps its own copies: the text boxes stay usable while it pumps events.
    const ExtractRequest request{Get(L"txtSavegamePath").Text(), Get(L"txtExtractDir").Text(),
                                 Get(L"txtFilenameFormatImage").Text(), Get(L"txtFilenameFormatText").Text()};
    RunExtractCommand(request, [&progress](const std::wstring& status) { progress.SetText(status); });
    extracting_ = false;
    ResetExtractControls();
}

void formOrvaneMain::ResetExtractControls() {
    Get(L"cmdExtractJournal").SetEnabled(true);
    Get(L"picProgressContainer").SetVisible(false);
}

}  // namespace pellarine
