#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/Dialogs.h"
#include "support/DialogDriver.h"
#include "support/TestFolder.h"
#include "support/WindowDriver.h"

namespace pellarine::win32 {
namespace {

using testing::DialogDriver;

// Names the code page can hold and one it cannot: the wide entry points bring both back whole.
const std::wstring kNames[] = {L"\u041C\u0438\u0440", L"Spielst\u00E4nde \u00E9t\u00E9"};

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner_.Create({.caption = L"owner", .clientWidth = 4500, .clientHeight = 3000}, {}));
        owner_.Show();
    }
    // The window the dialogs must name as their owner.
    HWND OwnerWindow() const { return testing::Handle(owner_); }
    ui::Form owner_;
    pellarine::testing::TestFolder folder_;
};

// Handles the thread's window messages for a while, as a person waiting would let the dialog do.
void PumpFor(DWORD milliseconds) {
    const DWORD until = GetTickCount() + milliseconds;
    while (GetTickCount() < until) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// The text of the folder tree's selected item.
std::wstring SelectedTreeItem(HWND dialog) {
    HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
    if (tree == nullptr) return {};
    TVITEMW item{};
    wchar_t text[MAX_PATH] = {};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    if (item.hItem == nullptr || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
    return text;
}

HWND FileNameBox(HWND dialog) {
    HWND box = GetDlgItem(dialog, cmb13);
    return box != nullptr ? box : GetDlgItem(dialog, edt1);
}

std::wstring WindowText(HWND window) {
    wchar_t buffer[2048] = {};
    GetWindowTextW(window, buffer, 2048);
    return buffer;
}

TEST_F(DialogsTest, OpenFileDialogReturnsTheChosenFileOrNothing) {
    for (const std::wstring& name : kNames) {
        folder_.MakeFolder(name);
        const std::wstring file = folder_ / (name + L"\\" + name + L".m4s");
        std::ofstream(std::filesystem::path(file), std::ios::binary) << "x";

        std::wstring title, filterShown, initialName;
        DialogDriver driver([&](HWND dialog) {
            title = WindowText(dialog);
            wchar_t item[256] = {};
            SendDlgItemMessageW(dialog, cmb1, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
            filterShown = item;
            initialName = WindowText(FileNameBox(dialog));
            SetWindowTextW(FileNameBox(dialog), file.c_str());
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        const std::wstring chosen =
            ShowOpenFileDialog(owner_, L"Spielstand \u00F6ffnen", L"Myst IV-Spielst\u00E4nde|*.m4s", folder_.path());
        EXPECT_TRUE(driver.seen);
        EXPECT_EQ(driver.owner, OwnerWindow());
        EXPECT_EQ(title, L"Spielstand \u00F6ffnen");
        EXPECT_EQ(filterShown, L"Myst IV-Spielst\u00E4nde");
        EXPECT_EQ(initialName.find_first_not_of(L' '), std::wstring::npos) << "starts out blank";
        EXPECT_EQ(chosen, file);
    }

    DialogDriver cancel([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_EQ(ShowOpenFileDialog(owner_, L"t", L"A|*.a|B|*.b|", L"c:\\"), L"");
    EXPECT_TRUE(cancel.seen);
}

TEST_F(DialogsTest, FolderChooserReturnsTheChosenFolderOrNothing) {
    for (const std::wstring& name : kNames) {
        folder_.MakeFolder(name);
        const std::wstring chosenFolder = folder_ / name;
        std::wstring texts;
        DialogDriver driver([&](HWND dialog) {
            texts = DialogDriver::AllChildTexts(dialog);
            // The dialog fills its tree while it starts up and may select its root after us:
            // select until the tree shows the folder as selected, as a person would click again.
            for (int attempt = 0; attempt < 40 && SelectedTreeItem(dialog) != name; ++attempt) {
                SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(chosenFolder.c_str()));
                PumpFor(100);
            }
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        EXPECT_EQ(BrowseForFolder(owner_, L"W\u00E4hlen Sie den Zielordner."), chosenFolder);
        EXPECT_TRUE(driver.seen);
        EXPECT_EQ(driver.owner, OwnerWindow());
        EXPECT_NE(texts.find(L"W\u00E4hlen Sie den Zielordner."), std::wstring::npos) << texts;
    }

    DialogDriver cancel([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_EQ(BrowseForFolder(owner_, L"prompt"), L"");
    EXPECT_TRUE(cancel.seen);
}

}  // namespace
}  // namespace pellarine::win32
