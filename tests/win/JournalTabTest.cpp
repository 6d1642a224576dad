// The journal tab under Wine: the real main window, its buttons clicked with real window messages,
// the message boxes answered by a recording double that also notes the tab's state at that moment,
// and the real dialogs behind the browse buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/LanguageFile.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "platform/Win32Services.h"
#include "support/DialogDriver.h"
#include "support/KeyEchoLanguage.h"
#include "support/MainWindowFixture.h"
#include "support/SavegameBuilder.h"
#include "support/StartRecorder.h"
#include "support/TestFolder.h"
#include "support/WindowDriver.h"
#include "windows/Application.h"
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {
namespace {

using testing::TestFolder;

// Answers every box with OK and notes it with the journal tab's state while it is shown.
class TabRecorder final : public MessageBoxes {
public:
    struct Shown {
        std::wstring text, title;
        MessageIcon icon;
        bool buttonEnabled, progressVisible;
        std::wstring progress;
    };
    MessageAnswer Show(const std::wstring& text, const std::wstring& title, MessageIcon icon, MessageButtons) override {
        formOrvaneMain& w = *window;
        shown.push_back({text, title, icon, w.Get(L"cmdExtractJournal").Enabled(),
                         w.Get(L"picProgressContainer").Visible(), w.Get(L"lblProgress").Text()});
        return MessageAnswer::Ok;
    }
    formOrvaneMain* window = nullptr;
    std::vector<Shown> shown;
};

class JournalTabTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        CurrentServices().messages = &recorder_;
        program_.MakeFile(L"Language.ini", testing::KeyEchoLanguageFile(testing::kBareKeys));
        program_.MakeFile(L"saves\\game.m4s", SavegameBuilder().Page(u"Hi\nthere", "jpeg").Page(u"two", std::nullopt).End().bytes());
        program_.MakeFolder(L"out");
        ASSERT_EQ(PrepareStartup(L"/myst4journal", program_.path(), false), StartupResult::Continue);
        window_ = std::make_unique<formOrvaneMain>();
        recorder_.window = window_.get();
        ASSERT_TRUE(OpenMainWindow(*window_, L"/myst4journal").ok());
        testing::PumpMessages();
    }
    void Fill(const std::wstring& savegame, const std::wstring& folder, const std::wstring& image = L"image<3>",
              const std::wstring& text = L"page<3>") {
        window_->Get(L"txtSavegamePath").SetText(savegame);
        window_->Get(L"txtExtractDir").SetText(folder);
        window_->Get(L"txtFilenameFormatImage").SetText(image);
        window_->Get(L"txtFilenameFormatText").SetText(text);
    }
    void ClickExtract() {
        testing::Click(window_->Get(L"cmdExtractJournal"));
        testing::PumpMessages();
    }
    bool Idle() const {
        return window_->Get(L"cmdExtractJournal").Enabled() && !window_->Get(L"picProgressContainer").Visible();
    }

    TabRecorder recorder_;
};

TEST_F(JournalTabTest, StartsIdleWithTheDefaultPatterns) {
    EXPECT_TRUE(Idle());
    EXPECT_EQ(window_->Get(L"txtFilenameFormatImage").Text(), L"image<3>");
    EXPECT_EQ(window_->Get(L"txtFilenameFormatText").Text(), L"page<3>");
    EXPECT_EQ(window_->Get(L"txtSavegamePath").Text(), L"");
}

TEST_F(JournalTabTest, ShowsTheFirstFailingCheckWhileRunningAndReturnsToIdle) {
    struct Case {
        const char* what;
        std::wstring savegame, folder, image, text;
        std::wstring message;
    };
    const std::wstring game = program_ / L"saves\\game.m4s";
    const std::wstring out = program_ / L"out";
    const Case cases[] = {
        {"both paths empty", L"", L"", L"image<3>", L"page<3>", L"msg_error_invalidpath/s1"},
        {"savegame is a folder", program_ / L"saves", out, L"image<3>", L"page<3>", L"msg_error_invalidpath/s1"},
        {"no target folder", game, program_ / L"nowhere", L"image<3>", L"page<3>", L"msg_error_invalidpath/s2"},
        {"both patterns wrong", game, out, L"image", L"page", L"msg_error_missingplaceholder/s1"},
        {"text pattern wrong", game, out, L"image<3>", L"page<-1>", L"msg_error_undefinedvalue/s2"},
        {"not a savegame", program_ / L"Language.ini", out, L"image<3>", L"page<3>", L"msg_error_invaliddata/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder_.shown.clear();
        Fill(c.savegame, c.folder, c.image, c.text);
        ClickExtract();
        ASSERT_EQ(recorder_.shown.size(), 1u);
        EXPECT_EQ(recorder_.shown[0].text, c.message);
        EXPECT_FALSE(recorder_.shown[0].buttonEnabled);
        EXPECT_TRUE(recorder_.shown[0].progressVisible);
        EXPECT_TRUE(Idle());
        EXPECT_FALSE(program_.Exists(L"out\\page001.txt"));
        EXPECT_FALSE(program_.Exists(L"nowhere"));
    }
}

TEST_F(JournalTabTest, ExtractsAndShowsTheDoneMessage) {
    Fill(program_ / L"saves\\game.m4s", program_ / L"out");
    ClickExtract();
    ASSERT_EQ(recorder_.shown.size(), 1u);
    EXPECT_EQ(recorder_.shown[0].text, L"msg_info_extractdone/s1 2 msg_info_extractdone/s2");
    EXPECT_EQ(recorder_.shown[0].title, L"msg_info_extractdone/t");
    EXPECT_EQ(recorder_.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(recorder_.shown[0].progress, L"2 extract_status_extract");
    EXPECT_TRUE(recorder_.shown[0].progressVisible);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(program_.ReadFile(L"out\\page001.txt"), "Hi\r\nthere");
    EXPECT_EQ(program_.ReadFile(L"out\\image001.jpg"), "jpeg");
    EXPECT_EQ(program_.ReadFile(L"out\\page002.txt"), "two");
}

// The pump of the extraction, which clicks other buttons the first time it runs, as a player could
// while the pages are written.
class ClickingPump final : public EventPump {
public:
    explicit ClickingPump(EventPump& real) : real_(real) {}
    void ProcessPendingEvents() override {
        if (clicks) std::exchange(clicks, nullptr)();
        real_.ProcessPendingEvents();
    }
    std::function<void()> clicks;

private:
    EventPump& real_;
};

class RecordingRegistry final : public Registry {
public:
    RegistryValue ReadValue(Hive, const std::wstring&, const std::wstring&, const RegistryValue& fallback) override {
        return fallback;
    }
    Status WriteValue(Hive, const std::wstring&, const std::wstring& name, const RegistryValue&, std::uint32_t) override {
        written.push_back(name);
        return Status::Ok();
    }
    Status DeleteValue(Hive, const std::wstring&, const std::wstring& name) override {
        written.push_back(name);
        return Status::Ok();
    }
    bool MayWriteKey(Hive, const std::wstring&) override { return true; }
    bool ThirtyTwoBitViewIsWow6432Node() override { return true; }
    std::vector<std::wstring> written;
};

// An installer window opened in the middle of the extraction is noted and closed again, so that a
// test of the guard fails instead of waiting for a person.
bool installerOpened = false;
const formOrvaneMain* installerOwner = nullptr;
void CALLBACK CloseAnInstallerWindow(HWND, UINT, UINT_PTR, DWORD) {
    if (formOrvaneConfig* window = testing::OpenModalForm<formOrvaneConfig>(*installerOwner)) {
        installerOpened = true;
        window->Close();
    }
}

TEST_F(JournalTabTest, StartButtonsAndTheInstallerDoNothingWhileAnExtractionRuns) {
    State().MystFolder = program_ / L"myst";
    State().UruFolder = program_ / L"uru";
    window_->Get(L"optLanguage", 0).SetEnabled(true);
    window_->Get<ui::OptionButton>(L"optLanguage", 0).SetValue(true);
    testing::OpenEveryPage(window_->SSTab1());  // the buttons of the other pages get their windows
    testing::StartRecorder launcher;
    RecordingRegistry registry;
    ClickingPump pump(*CurrentServices().events);
    CurrentServices().launcher = &launcher;
    CurrentServices().registry = &registry;
    CurrentServices().events = &pump;
    installerOpened = false;
    installerOwner = window_.get();
    pump.clicks = [&] {
        EXPECT_TRUE(window_->Extracting());
        testing::Click(window_->Get(L"cmdRunMyst"));
        testing::Click(window_->Get(L"cmdRunUru", 0));
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseAnInstallerWindow);
        testing::Click(window_->Get(L"cmdConfig"));
        KillTimer(nullptr, timer);
    };
    Fill(program_ / L"saves\\game.m4s", program_ / L"out");
    ClickExtract();
    EXPECT_EQ(pump.clicks, nullptr) << "the clicks were never made";
    EXPECT_TRUE(launcher.started.empty()) << "a game was started in the middle of the extraction";
    EXPECT_TRUE(registry.written.empty());
    EXPECT_FALSE(installerOpened) << "the installer window opened in the middle of the extraction";
    ASSERT_EQ(recorder_.shown.size(), 1u);
    EXPECT_EQ(recorder_.shown[0].text, L"msg_info_extractdone/s1 2 msg_info_extractdone/s2");
    EXPECT_FALSE(window_->Extracting());
    EXPECT_EQ(program_.ReadFile(L"out\\page002.txt"), "two");

    // Afterwards the start button works again.
    testing::Click(window_->Get(L"cmdRunMyst"));
    EXPECT_EQ(launcher.started, std::vector<std::wstring>{program_ / L"myst\\bin\\myst4.exe"});
}

TEST_F(JournalTabTest, BrowseButtonsFillTheirBoxesFromTheRealDialogsOrLeaveThem) {
    const std::wstring game = program_ / L"saves\\game.m4s";
    // Cancelling the dialog of `button` leaves its text box as it was.
    const auto cancelLeavesTheBox = [&](const wchar_t* button, const wchar_t* box) {
        window_->Get(box).SetText(L"before");
        {
            testing::DialogDriver cancel(
                [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
            testing::Click(window_->Get(button));
            EXPECT_TRUE(cancel.seen) << button;
        }
        EXPECT_EQ(window_->Get(box).Text(), L"before") << button;
    };
    cancelLeavesTheBox(L"cmdBrowseSavegame", L"txtSavegamePath");
    {
        std::wstring title;
        testing::DialogDriver choose([&](HWND dialog) {
            wchar_t buffer[256] = {};
            GetWindowTextW(dialog, buffer, 256);
            title = buffer;
            HWND box = GetDlgItem(dialog, 0x47C);
            if (box == nullptr) box = GetDlgItem(dialog, 0x480);
            SetWindowTextW(box, game.c_str());
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        testing::Click(window_->Get(L"cmdBrowseSavegame"));
        EXPECT_EQ(choose.owner, testing::Handle(*window_));
        EXPECT_EQ(title, L"fdialog_title");
    }
    EXPECT_EQ(window_->Get(L"txtSavegamePath").Text(), game);

    cancelLeavesTheBox(L"cmdBrowseExtractDir", L"txtExtractDir");
}

}  // namespace
}  // namespace pellarine
