// What screen readers and automation read of both windows: every caption through WM_GETTEXT, in
// step with SetText, and the accessible objects of the painted labels and frames: named by their
// captions, in the roles the system gives its own static texts and group boxes, and the painted tab
// control's, which answers as the system's tab control with the same tabs does. (Under Wine, whose
// oleacc has no proxies for them, the system's default object stands, in the role Wine gives the
// native controls too.)
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <oleacc.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/WindowDriver.h"
#include "core/LanguageFile.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/TextKeys.h"
#include "support/MainWindowFixture.h"
#include "support/FolderLink.h"
#include "support/ShippedLanguages.h"
#include "platform/ui/WindowProcedures.h"
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {
namespace {

std::wstring WindowText(HWND window) {
    wchar_t text[4096] = {};
    const LRESULT length = SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
    return std::wstring(text, static_cast<std::size_t>(length));
}

bool ShowsCaption(ui::ControlKind kind) {
    using enum ui::ControlKind;
    return kind == Label || kind == Frame || kind == CommandButton || kind == OptionButton || kind == CheckBox;
}

// Every control of `window` that shows a caption answers WM_GETTEXT with it; only the controls
// named in `emptyNow` may have none yet. Text boxes answer with their text.
void ExpectEveryCaptionReadable(const ui::Form& window, std::initializer_list<std::wstring_view> emptyNow) {
    for (const auto& c : window.Controls()) {
        if (c->Kind() == ui::ControlKind::TabControl) continue;
        const std::wstring name = std::wstring(c->Name()) + (c->Index() >= 0 ? L"(" + std::to_wstring(c->Index()) + L")" : L"");
        EXPECT_EQ(WindowText(testing::Handle(*c)), c->Text()) << name;
        if (ShowsCaption(c->Kind()) && std::find(emptyNow.begin(), emptyNow.end(), c->Name()) == emptyNow.end()) {
            EXPECT_FALSE(c->Text().empty()) << name;
        }
    }
}

// The accessible object that clients get for a window's inside.
IAccessible* AccessibleObject(HWND window) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible)))) {
        return nullptr;
    }
    return accessible;
}

VARIANT Child(long child) {
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = child;
    return id;
}

std::wstring AccessibleName(IAccessible& accessible, long child) {
    BSTR name = nullptr;
    if (accessible.get_accName(Child(child), &name) != S_OK || !name) return {};
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

long AccessibleRole(IAccessible& accessible, long child = CHILDID_SELF) {
    VARIANT role{};
    if (FAILED(accessible.get_accRole(Child(child), &role)) || role.vt != VT_I4) return -1;
    return role.lVal;
}

long AccessibleState(IAccessible& accessible, long child) {
    VARIANT state{};
    if (FAILED(accessible.get_accState(Child(child), &state)) || state.vt != VT_I4) return -1;
    return state.lVal;
}

// The role the system gives a real native control of `className` with `style`.
long RoleOfNativeControl(HWND parent, const wchar_t* className, DWORD style) {
    HWND native = CreateWindowExW(0, className, L"Native", WS_CHILD | style, 0, 0, 50, 20, parent, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    long role = -1;
    if (IAccessible* accessible = AccessibleObject(native)) {
        role = AccessibleRole(*accessible);
        accessible->Release();
    }
    DestroyWindow(native);
    return role;
}

class AccessibilityTest : public testing::MainWindowFixture {
protected:
    // Starts as the program does and opens the main window with every page made, as a screen
    // reader meets them page by page; the window is window_.
    void OpenWithEveryPage() {
        ASSERT_EQ(PrepareStartup(L"", program_.path(), false), StartupResult::Continue);
        testing::OpenEveryPage(OpenWindow(L"").SSTab1());
    }
};

TEST_F(AccessibilityTest, EveryCaptionOfBothWindowsIsItsWindowTextInEveryShippedLanguage) {
    for (const char* language : test::kShippedLanguages) {
        SCOPED_TRACE(language);
        State() = SharedState{};
        UseShippedLanguage(language);
        InstallBothGames();
        ASSERT_NO_FATAL_FAILURE(OpenWithEveryPage());
        formOrvaneMain& main = *window_;
        // Nothing to show yet: the rule without a caption and the progress text of an extraction.
        ExpectEveryCaptionReadable(main, {L"Frame2", L"lblProgress"});
        EXPECT_EQ(WindowText(testing::Handle(main)), L"Pellarine");
        EXPECT_NE(WindowText(testing::Handle(main.Get(L"lblWelcome"))).find(GetText(text::kMainLabelCredits)),
                  std::wstring::npos);

        formOrvaneConfig installer;
        ASSERT_TRUE(installer.Create(main));
        ExpectEveryCaptionReadable(installer, {L"Frame1", L"lblStatus"});
        EXPECT_EQ(WindowText(testing::Handle(installer)), installer.Caption());
        EXPECT_FALSE(installer.Caption().empty());
        installer.Close();
        window_.reset();
    }
}

TEST_F(AccessibilityTest, WindowTextsFollowEveryChangeOfCaption) {
    UseShippedLanguage("en");
    ASSERT_NO_FATAL_FAILURE(OpenWithEveryPage());
    formOrvaneMain& main = *window_;
    ui::Control& link = main.Get(L"lblWebsiteLink");  // sizes itself to its text
    ui::Control& progress = main.Get(L"lblProgress");
    for (const wchar_t* text : {L"Page 3 of 12", L"", L"Tom & Jerry's <b>journal</b>"}) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{&link, &progress, &main.lblVersion(),
                                                                   &main.Get(L"fraJournal"), &main.Get(L"cmdConfig")}) {
            c->SetText(text);
            EXPECT_EQ(WindowText(testing::Handle(*c)), text) << std::wstring(c->Name());
        }
    }
    formOrvaneConfig installer;
    ASSERT_TRUE(installer.Create(main));
    installer.SetStatus(L"Copying sound.m4b");
    EXPECT_EQ(WindowText(testing::Handle(installer.Get(L"lblStatus"))), L"Copying sound.m4b");
    installer.Close();
}

TEST_F(AccessibilityTest, LabelsAnswerAsStaticTextAndFramesAsGroupBoxesWithTheirCaptionsAsNames) {
    UseShippedLanguage("de");
    ASSERT_NO_FATAL_FAILURE(OpenWithEveryPage());
    formOrvaneMain& main = *window_;
    const HWND form = testing::Handle(main);
    const long staticRole = RoleOfNativeControl(form, L"Static", SS_LEFT | SS_NOPREFIX);
    const long groupRole = RoleOfNativeControl(form, L"Button", BS_GROUPBOX);
    ASSERT_NE(staticRole, -1);
    ASSERT_NE(groupRole, -1);
    for (const wchar_t* name : {L"lblWelcome", L"lblWebsite", L"lblVersion", L"lblSavegamePath", L"lblFormatInfo",
                                L"fraLanguageUru", L"fraLanguage", L"fraJournal"}) {
        ui::Control& c = main.Get(name);
        IAccessible* accessible = AccessibleObject(testing::Handle(c));
        ASSERT_NE(accessible, nullptr) << std::wstring(name);
        EXPECT_EQ(AccessibleRole(*accessible), c.Kind() == ui::ControlKind::Label ? staticRole : groupRole)
            << std::wstring(name);
        std::wstring expected = c.Text();
        if (c.Kind() == ui::ControlKind::Label && expected.size() > 1000) expected.resize(1000);
        EXPECT_EQ(AccessibleName(*accessible, CHILDID_SELF).substr(0, expected.size()), expected) << std::wstring(name);
        accessible->Release();
    }
}

// A screen reader finds a list of page tabs: the shown tabs, named by their captions, the current
// page's selected, as in the system's tab control given the same tabs (here without Uru's).
TEST_F(AccessibilityTest, TheTabControlAnswersAsTheSystemsTabControlWithTheSameTabs) {
    UseShippedLanguage("fr");
    InstallBothGames();
    testing::DeleteKeyTree(kUruKey);
    ASSERT_NO_FATAL_FAILURE(OpenWithEveryPage());
    ui::TabControl& tabs = window_->SSTab1();
    testing::PickTab(tabs, 1);
    const int shown = testing::ShownTabCount(tabs);
    ASSERT_EQ(shown, 3);

    ui::LoadCommonControls();
    HWND native = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD, 0, 0, 300, 200, testing::Handle(*window_), nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(native, nullptr);
    for (int position = 0; position < shown; ++position) {
        std::wstring caption = testing::ShownTabText(tabs, position);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(native, TCM_INSERTITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(native, TCM_SETCURSEL, 1, 0);
    IAccessible* expected = AccessibleObject(native);
    IAccessible* painted = AccessibleObject(testing::Handle(tabs));
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(AccessibleRole(*painted), AccessibleRole(*expected));
    const bool proxies = !testing::UnderWine();
    if (proxies) {
        EXPECT_EQ(AccessibleRole(*painted), ROLE_SYSTEM_PAGETABLIST);
        for (long child = 1; child <= shown; ++child) {
            SCOPED_TRACE(child);
            EXPECT_EQ(AccessibleRole(*painted, child), ROLE_SYSTEM_PAGETAB);
            EXPECT_EQ(AccessibleName(*painted, child), testing::ShownTabText(tabs, static_cast<int>(child - 1)));
            EXPECT_EQ(AccessibleName(*painted, child), AccessibleName(*expected, child));
            EXPECT_EQ(AccessibleState(*painted, child) & STATE_SYSTEM_SELECTED, child == 2 ? STATE_SYSTEM_SELECTED : 0);
            EXPECT_EQ(AccessibleState(*painted, child) & STATE_SYSTEM_SELECTED,
                      AccessibleState(*expected, child) & STATE_SYSTEM_SELECTED);
        }
    }
    painted->Release();
    expected->Release();
    DestroyWindow(native);
    if (!proxies) {
        GTEST_SKIP() << "Wine's oleacc has no proxy for a tab control (its CreateStdAccessibleProxyW is a stub): the "
                        "page tabs are checked on Windows; here only the role, Wine's default object's";
    }
}

}  // namespace
}  // namespace pellarine
