// The journal page's buttons: browsing for the savegame and the target folder, and the extraction.
#include "core/ExtractCommand.h"
#include "core/LanguageFile.h"
#include "core/TextKeys.h"
#include "platform/ui/Dialogs.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {

void formOrvaneMain::cmdBrowseSavegame_Click() {
    const std::wstring path = win32::ShowOpenFileDialog(*this, GetText(text::kFileDialogTitle),
                                                        GetText(text::kFileDialogFileFormat) + L"|*.m4s", L"c:\\");
    if (!path.empty()) txtSavegamePath_->SetText(path);
}

void formOrvaneMain::cmdBrowseExtractDir_Click() {
    const std::wstring folder = win32::BrowseForFolder(*this, GetText(text::kFolderDialogInfo));
    if (!folder.empty()) txtExtractDir_->SetText(folder);
}

void formOrvaneMain::cmdExtractJournal_Click() {
    if (extracting_) return;
    extracting_ = true;
    cmdExtractJournal_->SetEnabled(false);
    picProgressContainer_->SetVisible(true);
    ui::Control& progress = *lblProgress_;
    progress.SetText(GetText(text::kExtractStatusCheck));

    // The run keeps its own copies: the text boxes stay usable while it pumps events.
    const ExtractRequest request{txtSavegamePath_->Text(), txtExtractDir_->Text(), txtFilenameFormatImage_->Text(),
                                 txtFilenameFormatText_->Text()};
    RunExtractCommand(request, [&progress](const std::wstring& status) { progress.SetText(status); });
    extracting_ = false;
    ResetExtractControls();
}

void formOrvaneMain::ResetExtractControls() {
    cmdExtractJournal_->SetEnabled(true);
    picProgressContainer_->SetVisible(false);
}

}  // namespace pellarine
