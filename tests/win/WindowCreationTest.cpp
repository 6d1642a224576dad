// Windows the system refuses to create: the form says so and leaves nothing half made, the main
// window and the installer window tell the player in a keyed box, and nothing waits on a window
// that is not there. A tab page's controls are made when the page is first shown; a refused one
// keeps the page before. The refusal is the system's own: a CBT hook that cancels the creation.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "host/HostServices.h"
#include "platform/ui/Form.h"
#include "support/MainWindowFixture.h"
#include "windows/Application.h"
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {
namespace {

// While it lives, the system refuses to create one window of a class on this thread (of a class
// whose name begins with `windowClass`: a form with an icon has a class of its own): the one after
// the first `spared` of them.
class RefusedWindows {
public:
    RefusedWindows(std::wstring windowClass, int spared = 0) {
        refusedClass_ = std::move(windowClass);
        spared_ = spared;
        refused = 0;
        hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~RefusedWindows() { UnhookWindowsHookEx(hook_); }
    RefusedWindows(const RefusedWindows&) = delete;
    RefusedWindows& operator=(const RefusedWindows&) = delete;
    static inline int refused = 0;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const wchar_t* name = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->lpszClass;
            if (!IS_INTRESOURCE(name) && BeginsWith(name, refusedClass_) && spared_-- == 0) {
                ++refused;
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static bool BeginsWith(const wchar_t* name, const std::wstring& start) {
        const std::wstring head = std::wstring(name).substr(0, start.size());
        return CompareStringOrdinal(head.c_str(), -1, start.c_str(), -1, TRUE) == CSTR_EQUAL;
    }
    static inline std::wstring refusedClass_;
    static inline int spared_ = 0;
    HHOOK hook_;
};

constexpr auto kTable = std::to_array<ui::ControlSpec>({
    {.name = L"lblName", .kind = ui::ControlKind::Label, .place = {120, 120, 1200, 240}},
    {.name = L"txtName", .kind = ui::ControlKind::TextBox, .place = {120, 400, 1200, 300}},
    {.name = L"txtOther", .kind = ui::ControlKind::TextBox, .place = {120, 800, 1200, 300}},
});

class CountingForm : public ui::Form {
public:
    int loads = 0;

protected:
    void Load() override { ++loads; }
};

TEST(WindowCreation, ARefusedWindowOrControlLeavesNothingCreatedAndNoLoadRun) {
    struct Case {
        const char* name;
        const wchar_t* refusedClass;
        int spared;
    };
    const Case cases[] = {
        {"the window itself", L"PellarineForm", 0},
        {"its first text box", L"EDIT", 0},
        {"its second text box", L"EDIT", 1},
        {"its label", L"PellarinePainted", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingForm form;
        {
            RefusedWindows refused(c.refusedClass, c.spared);
            const Status created =
                form.Create({.caption = L"Refused", .clientWidth = 3000, .clientHeight = 1500}, kTable);
            EXPECT_EQ(RefusedWindows::refused, 1);
            EXPECT_FALSE(created.ok());
            // The detail is the system's reason alone: the player's box around it is translated.
            EXPECT_FALSE(created.detail().empty());
        }
        EXPECT_FALSE(form.IsCreated());
        EXPECT_EQ(form.loads, 0);
        for (const auto& control : form.Controls()) EXPECT_EQ(control->NativeHandle(), kNoWindow);
        // The same object is created whole once the system lets it.
        EXPECT_TRUE(form.Create({.caption = L"Accepted", .clientWidth = 3000, .clientHeight = 1500}, kTable).ok());
        EXPECT_TRUE(form.IsCreated());
        EXPECT_EQ(form.loads, 1);
    }
}

constexpr auto kPagedTable = std::to_array<ui::ControlSpec>({
    {.name = L"tabs", .kind = ui::ControlKind::TabControl, .place = {60, 60, 4000, 3000}, .tabCount = 2},
    {.name = L"lblFirst", .kind = ui::ControlKind::Label, .container = L"tabs", .page = 0, .place = {120, 120, 1200, 240}},
    {.name = L"fraSecond", .kind = ui::ControlKind::Frame, .container = L"tabs", .page = 1, .place = {120, 120, 3000, 2000}},
    {.name = L"txtSecond", .kind = ui::ControlKind::TextBox, .container = L"fraSecond", .place = {120, 400, 1200, 300}},
    {.name = L"chkSecond", .kind = ui::ControlKind::CheckBox, .container = L"fraSecond", .place = {120, 900, 1200, 300}},
});

// Its own visible flag: the form itself is never shown here.
bool Flagged(const ui::Control& control) {
    return (GetWindowLongPtrW(testing::Handle(control), GWL_STYLE) & WS_VISIBLE) != 0;
}

TEST(WindowCreation, APageIsMadeWhenFirstShownAndARefusedOneKeepsThePageBefore) {
    CountingForm form;
    std::vector<Status> refusals;
    form.onPageNotCreated = [&](const Status& why) { refusals.push_back(why); };
    ASSERT_TRUE(form.Create({.caption = L"Pages", .clientWidth = 4200, .clientHeight = 3200}, kPagedTable).ok());
    ui::TabControl& tabs = form.Get<ui::TabControl>(L"tabs");
    ui::Control& box = form.Get(L"txtSecond");
    ui::CheckBox& check = form.Get<ui::CheckBox>(L"chkSecond");
    EXPECT_NE(form.Get(L"lblFirst").NativeHandle(), kNoWindow);
    for (const auto& c : form.Controls()) {
        if (c->Name() != L"tabs" && c->Name() != L"lblFirst") {
            EXPECT_EQ(c->NativeHandle(), kNoWindow) << std::wstring(c->Name());
        }
    }
    // What is set before the page is shown is kept for its windows.
    box.SetText(L"kept");
    check.SetValue(true);
    check.SetEnabled(false);
    const int stripPosition = static_cast<int>(SendMessageW(testing::Handle(tabs), TCM_GETCURSEL, 0, 0));

    {
        RefusedWindows refused(L"EDIT");
        tabs.SetCurrentTab(1);
        EXPECT_EQ(RefusedWindows::refused, 1);
    }
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_FALSE(refusals[0].ok());
    EXPECT_FALSE(refusals[0].detail().empty());
    EXPECT_EQ(tabs.CurrentTab(), 0);
    EXPECT_EQ(SendMessageW(testing::Handle(tabs), TCM_GETCURSEL, 0, 0), stripPosition) << "the strip shows the page kept";
    EXPECT_TRUE(Flagged(form.Get(L"lblFirst")));
    for (const wchar_t* name : {L"fraSecond", L"txtSecond", L"chkSecond"}) {
        EXPECT_EQ(form.Get(name).NativeHandle(), kNoWindow) << std::wstring(name);
    }

    // A later change tries again, and the page comes whole.
    tabs.SetCurrentTab(1);
    EXPECT_EQ(refusals.size(), 1u);
    EXPECT_EQ(tabs.CurrentTab(), 1);
    EXPECT_FALSE(Flagged(form.Get(L"lblFirst")));
    EXPECT_TRUE(Flagged(box));
    for (const wchar_t* name : {L"fraSecond", L"txtSecond", L"chkSecond"}) {
        EXPECT_NE(form.Get(name).NativeHandle(), kNoWindow) << std::wstring(name);
    }
    wchar_t text[16] = {};
    GetWindowTextW(testing::Handle(box), text, 16);
    EXPECT_EQ(std::wstring(text), L"kept");
    EXPECT_EQ(SendMessageW(testing::Handle(check), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(testing::Handle(check)));
    EXPECT_EQ(form.loads, 1);
}

class WindowCreationOfTheProgram : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        CurrentServices().messages = &messages_;
        program_.MakeFile(L"Language.ini",
                          "msg_error_createwindow/t=<title>\r\nmsg_error_createwindow/s=<text>\r\nconfig_title=Config\r\n");
        ASSERT_EQ(PrepareStartup(L"", program_.path(), false), StartupResult::Continue);
    }
    host::RecordingMessageBoxes messages_;
};

TEST_F(WindowCreationOfTheProgram, AMainWindowThatCannotBeOpenedIsReportedInAKeyedBox) {
    window_ = std::make_unique<formOrvaneMain>();
    {
        RefusedWindows refused(L"PellarineForm");
        EXPECT_FALSE(OpenMainWindow(*window_, L"").ok());
    }
    EXPECT_FALSE(window_->IsCreated());
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, L"<title>");
    EXPECT_EQ(messages_.shown[0].text.find(L"<text>\r\n\r\n"), 0u);
    EXPECT_GT(messages_.shown[0].text.size(), std::wstring(L"<text>\r\n\r\n").size()) << "the system's reason follows";
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Error);
}

TEST_F(WindowCreationOfTheProgram, APageThatCannotBeShownIsReportedInAKeyedBoxAndThePageBeforeStays) {
    formOrvaneMain& main = OpenWindow(L"");
    ASSERT_EQ(main.SSTab1().CurrentTab(), kWelcomeTab);
    {
        RefusedWindows refused(L"BUTTON");
        main.SSTab1().SetCurrentTab(kMystJournalTab);
    }
    EXPECT_EQ(main.SSTab1().CurrentTab(), kWelcomeTab);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, L"<title>");
    EXPECT_EQ(messages_.shown[0].text.find(L"<text>\r\n\r\n"), 0u);
    EXPECT_TRUE(main.IsShown());
    testing::PickTab(main.SSTab1(), testing::ShownTabCount(main.SSTab1()) - 1);  // the journal's tab, last
    EXPECT_EQ(main.SSTab1().CurrentTab(), kMystJournalTab);
    EXPECT_NE(main.Get(L"cmdExtractJournal").NativeHandle(), kNoWindow);
    EXPECT_EQ(messages_.shown.size(), 1u);
}

TEST_F(WindowCreationOfTheProgram, AnInstallerWindowThatCannotBeOpenedIsReportedAndTheMainWindowStays) {
    formOrvaneMain& main = OpenWindow(L"");
    {
        RefusedWindows refused(L"BUTTON");
        OpenInstallerWindow(main);  // returns at once: there is no window to wait for
    }
    EXPECT_EQ(main.ModalForm(), nullptr);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, L"<title>");
    EXPECT_TRUE(main.IsShown());
    EXPECT_TRUE(IsWindowEnabled(testing::Handle(main)));
}

}  // namespace
}  // namespace pellarine
