// The main window's tab strip along the right edge, as other programs and the keyboard meet it:
// its answers about its tabs (TCM_GETITEMRECT, TCM_HITTEST) are the places the strip shows, it
// answers the rest of the tab control's messages as the system's tab control does, it never grows
// scroll arrows, the shipped captions fit their tabs, the arrow keys move along it, Ctrl+Tab
// and Ctrl+Shift+Tab change the tab, and screen readers hear of its tabs as the system's tab
// control tells them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/WindowDriver.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/TabStripGeometry.h"
#include "support/MainWindowFixture.h"
#include "support/ShippedLanguages.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {
namespace {

class TabStripTest : public testing::MainWindowFixture {
protected:
    formOrvaneMain& Start(const std::wstring& arguments = L"") {
        EXPECT_EQ(PrepareStartup(arguments, program_.path(), false), StartupResult::Continue);
        return OpenWindow(arguments);
    }
};

std::optional<RECT> ItemRect(HWND tabs, int position) {
    RECT rect{};
    if (!SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&rect))) {
        return std::nullopt;
    }
    return rect;
}

struct Hit {
    int position;
    UINT flags;
};
Hit HitTest(HWND tabs, POINT at) {
    TCHITTESTINFO test{at, 0};
    const int position = static_cast<int>(SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&test)));
    return {position, test.flags};
}

// The accessibility events raised for one window while an instance lives, as a screen reader in
// another process would hear them (out of context: delivered by the message loop).
class HeardEvents {
public:
    struct Event {
        DWORD event;
        LONG child;
        bool operator==(const Event&) const = default;
    };
    explicit HeardEvents(HWND window) {
        window_ = window;
        heard_.clear();
        hook_ = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_NAMECHANGE, nullptr, Heard, GetCurrentProcessId(), 0,
                                WINEVENT_OUTOFCONTEXT);
    }
    ~HeardEvents() {
        if (hook_) UnhookWinEvent(hook_);
    }
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;
    bool Hooked() const { return hook_ != nullptr; }
    // What was heard since the last call, for the tab control's client object.
    std::vector<Event> Take() {
        testing::PumpMessages();
        std::vector<Event> taken;
        taken.swap(heard_);
        return taken;
    }

private:
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (window == window_ && object == OBJID_CLIENT) heard_.push_back({event, child});
    }
    static inline HWND window_ = nullptr;
    static inline std::vector<Event> heard_;
    HWINEVENTHOOK hook_ = nullptr;
};

void PrintTo(const HeardEvents::Event& e, std::ostream* out) { *out << "{0x" << std::hex << e.event << std::dec << ", " << e.child << "}"; }

void PressCtrlTab(bool shift) {
    testing::HeldKeys keys(ui::kCtrlKey | (shift ? ui::kShiftKey : 0));
    testing::PressKey(VK_TAB);
}

TEST_F(TabStripTest, AClickWhereTheControlSaysATabIsSelectsThatTab) {
    struct Setup {
        const char* name;
        bool uru;
        std::vector<int> pages;  // the page behind each shown tab
    };
    for (const Setup& setup : {Setup{"every tab", true, {0, 1, 2, 3}}, Setup{"Uru missing", false, {0, 2, 3}}}) {
        SCOPED_TRACE(setup.name);
        State() = SharedState{};
        UseShippedLanguage("de");
        InstallBothGames();
        if (!setup.uru) testing::DeleteKeyTree(kUruKey);
        formOrvaneMain& window = Start();
        ui::TabControl& tabs = window.SSTab1();
        const HWND handle = testing::Handle(tabs);
        RECT client;
        GetClientRect(handle, &client);
        const int count = static_cast<int>(setup.pages.size());
        ASSERT_EQ(testing::ShownTabCount(tabs), count);
        int previousBottom = 0;
        for (int position = 0; position < count; ++position) {
            const std::optional<RECT> rect = ItemRect(handle, position);
            ASSERT_TRUE(rect) << position;
            // Down the right edge, one below the other.
            EXPECT_GE(rect->top, previousBottom) << position;
            EXPECT_LE(rect->right, client.right) << position;
            EXPECT_GT(rect->left, client.right * 9 / 10) << position;
            previousBottom = rect->bottom;
        }
        EXPECT_FALSE(ItemRect(handle, count));
        EXPECT_FALSE(ItemRect(handle, -1));
        // Last tab first, so that every click is a change.
        for (int position = count - 1; position >= 0; --position) {
            const RECT rect = *ItemRect(handle, position);
            const POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            const Hit hit = HitTest(handle, middle);
            EXPECT_EQ(hit.position, position);
            EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEM));
            testing::MouseDown(tabs, ui::kLeftButton, 0, middle.x, middle.y);
            testing::MouseUp(tabs, ui::kLeftButton, 0, middle.x, middle.y);
            EXPECT_EQ(tabs.CurrentTab(), setup.pages[static_cast<std::size_t>(position)]) << position;
            EXPECT_EQ(SendMessageW(handle, TCM_GETCURSEL, 0, 0), position);
        }
        // The page and the empty end of the strip hold no tab.
        for (const POINT empty : {POINT{20, 200}, POINT{client.right - 4, client.bottom - 2}}) {
            const Hit hit = HitTest(handle, empty);
            EXPECT_EQ(hit.position, -1);
            EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_NOWHERE));
        }
        window_.reset();
    }
}

// What accessibility clients and automation ask of a tab control, answered for the shown tabs
// (here without Uru's: positions 0, 1, 2 are pages 0, 2, 3).
TEST_F(TabStripTest, TheTabControlsMessagesAreAnsweredForTheShownTabs) {
    UseShippedLanguage("en");
    InstallBothGames();
    testing::DeleteKeyTree(kUruKey);
    formOrvaneMain& window = Start();
    ui::TabControl& tabs = window.SSTab1();
    const HWND handle = testing::Handle(tabs);
    const auto send = [handle](UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(handle, message, wParam, lParam);
    };
    ASSERT_EQ(send(TCM_GETITEMCOUNT), 3);
    EXPECT_EQ(send(TCM_GETROWCOUNT), 1);

    // The captions, in either character set, cut to the buffer; no tab beyond the shown ones.
    EXPECT_EQ(testing::ShownTabText(tabs, 1), tabs.TabCaption(2));
    char ansi[8] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = ansi;
    item.cchTextMax = sizeof ansi;
    EXPECT_TRUE(send(TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::string(ansi), std::string("Myst IV"));
    EXPECT_FALSE(send(TCM_GETITEMA, 3, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(send(TCM_GETITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item)));

    // TCM_SETCURSEL moves the strip's selection alone and gives the one before; TCM_SETCURFOCUS
    // picks a tab as a click does.
    EXPECT_EQ(send(TCM_GETCURSEL), 0);
    EXPECT_EQ(send(TCM_SETCURSEL, 2), 0);
    EXPECT_EQ(send(TCM_GETCURSEL), 2);
    EXPECT_EQ(tabs.CurrentTab(), 0);
    EXPECT_EQ(send(TCM_SETCURSEL, 3), -1);
    EXPECT_EQ(send(TCM_GETCURSEL), 2);
    EXPECT_EQ(send(TCM_SETCURFOCUS, 1), 0);
    EXPECT_EQ(tabs.CurrentTab(), 2);
    EXPECT_EQ(send(TCM_GETCURSEL), 1);
    EXPECT_EQ(send(TCM_GETCURFOCUS), 1);
    EXPECT_EQ(window.DefaultButton(), &window.Get(L"cmdRunMyst"));  // as a click on the tab does

    // The tabs are the program's: no other program adds, changes or removes one.
    TCITEMW added{};
    added.mask = TCIF_TEXT;
    added.pszText = const_cast<wchar_t*>(L"Added");
    EXPECT_EQ(send(TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&added)), -1);
    EXPECT_FALSE(send(TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&added)));
    EXPECT_FALSE(send(TCM_DELETEITEM, 0));
    EXPECT_FALSE(send(TCM_DELETEALLITEMS));
    EXPECT_EQ(send(TCM_GETITEMCOUNT), 3);
    EXPECT_EQ(testing::ShownTabText(tabs, 0), tabs.TabCaption(0));

    // The arrow keys move one tab along the strip, and not round its ends.
    tabs.SetFocus();
    struct Step {
        WPARAM key;
        int page;
    };
    for (const Step& step : {Step{VK_DOWN, 3}, Step{VK_RIGHT, 3}, Step{VK_UP, 2}, Step{VK_LEFT, 0}, Step{VK_UP, 0}}) {
        testing::PressKey(step.key);
        EXPECT_EQ(tabs.CurrentTab(), step.page) << "after key " << step.key;
        EXPECT_EQ(send(TCM_GETCURSEL), PositionOfPage(tabs.TabVisibility(), step.page).value_or(-2));
    }
    EXPECT_EQ(send(WM_GETDLGCODE) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

// A screen reader learns which tab is selected and focused, and that the tabs changed, from the
// events the system's tab control raises: the tabs are the children 1, 2, ... of its client object.
TEST_F(TabStripTest, ScreenReadersHearTheSelectedTabTheFocusAndChangesOfTheTabs) {
    using Event = HeardEvents::Event;
    UseShippedLanguage("en");
    InstallBothGames();
    formOrvaneMain& window = Start();
    ui::TabControl& tabs = window.SSTab1();
    testing::PickTab(tabs, 1);
    window.Get(L"cmdRunUru", 0).SetFocus();
    ASSERT_TRUE(window.Get(L"cmdRunUru", 0).HasFocus());
    HeardEvents heard(testing::Handle(tabs));
    ASSERT_TRUE(heard.Hooked());

    // The focus lands on the tab control (the system's event, for the control itself) and on its
    // selected tab.
    tabs.SetFocus();
    EXPECT_EQ(heard.Take(), (std::vector<Event>{{EVENT_OBJECT_FOCUS, CHILDID_SELF}, {EVENT_OBJECT_FOCUS, 2}}));
    // An arrow key selects the next tab, which has the focus.
    testing::PressKey(VK_DOWN);
    EXPECT_EQ(heard.Take(), (std::vector<Event>{{EVENT_OBJECT_SELECTION, 3}, {EVENT_OBJECT_FOCUS, 3}}));
    testing::PressKey(VK_DOWN);
    testing::PressKey(VK_DOWN);  // at the end of the strip: nothing changes, nothing is told
    EXPECT_EQ(heard.Take(), (std::vector<Event>{{EVENT_OBJECT_SELECTION, 4}, {EVENT_OBJECT_FOCUS, 4}}));
    // Without the focus, a change of tab is a change of selection alone.
    SetFocus(nullptr);
    heard.Take();
    testing::PickTab(tabs, 0);
    EXPECT_EQ(heard.Take(), (std::vector<Event>{{EVENT_OBJECT_SELECTION, 1}}));
    // A tab hidden moves the ones after it; new captions rename every shown tab.
    tabs.SetTabVisible(1, false);
    tabs.SetTabVisible(1, false);
    EXPECT_EQ(heard.Take(), (std::vector<Event>{{EVENT_OBJECT_REORDER, CHILDID_SELF}}));
    tabs.SetTabCaptions(tabs.TabCaptions());
    EXPECT_EQ(heard.Take(),
              (std::vector<Event>{{EVENT_OBJECT_NAMECHANGE, 1}, {EVENT_OBJECT_NAMECHANGE, 2}, {EVENT_OBJECT_NAMECHANGE, 3}}));
}

TEST_F(TabStripTest, NoScrollArrowsAndTheShippedCaptionsFitTheirTabsWhole) {
    struct Case {
        const char* language;  // nullptr: a language file without the tabs' keys
        bool fitsWhole;
    };
    std::vector<Case> cases;
    for (const char* language : test::kShippedLanguages) cases.push_back({language, true});
    cases.push_back({nullptr, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "missing keys");
        State() = SharedState{};
        if (c.language) UseShippedLanguage(c.language);
        else program_.MakeFile(L"Language.ini", "main_tab_welcome=Welcome\r\n");
        InstallBothGames();
        formOrvaneMain& window = Start();
        const HWND tabs = testing::Handle(window.SSTab1());
        ASSERT_EQ(testing::ShownTabCount(window.SSTab1()), kMainTabCount);
        EXPECT_EQ(FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr), nullptr);
        EXPECT_EQ(FindWindowExW(testing::Handle(window), nullptr, UPDOWN_CLASSW, nullptr), nullptr);

        // Measured in the tab control's own font against the room the strip gives a caption.
        HDC dc = GetDC(tabs);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tabs, WM_GETFONT, 0, 0)));
        for (int position = 0; position < 4; ++position) {
            const std::wstring caption = testing::ShownTabText(window.SSTab1(), position);
            SIZE extent{};
            GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
            const RECT rect = *ItemRect(tabs, position);
            const int room = TabCaptionRoom(PixelRect{rect.left, rect.top, rect.right, rect.bottom});
            if (c.fitsWhole || position == 0) {  // "Welcome" fits in any case
                EXPECT_LE(extent.cx, room) << "\"" << std::string(caption.begin(), caption.end()) << "\"";
            } else {
                EXPECT_GT(extent.cx, room) << position;  // so it is shown with an ellipsis
            }
        }
        SelectObject(dc, old);
        ReleaseDC(tabs, dc);
        window_.reset();
    }
}

TEST_F(TabStripTest, CtrlTabAndCtrlShiftTabChangeTheTabRoundTheEndWhereverTheFocusIs) {
    UseShippedLanguage("en");
    InstallBothGames();
    formOrvaneMain& window = Start(L"/myst4journal");
    ui::TabControl& tabs = window.SSTab1();
    ASSERT_EQ(tabs.CurrentTab(), 3);
    window.Get(L"txtSavegamePath").SetFocus();
    ASSERT_TRUE(window.Get(L"txtSavegamePath").HasFocus());

    PressCtrlTab(false);  // from the last tab round to the first
    EXPECT_EQ(tabs.CurrentTab(), 0);
    EXPECT_TRUE(tabs.HasFocus());  // the text box went with its page
    EXPECT_EQ(testing::ShownTabText(tabs, static_cast<int>(SendMessageW(testing::Handle(tabs), TCM_GETCURSEL, 0, 0))),
              tabs.TabCaption(0));
    PressCtrlTab(false);
    EXPECT_EQ(tabs.CurrentTab(), 1);
    EXPECT_EQ(window.DefaultButton(), &window.Get(L"cmdRunUru", 0));  // as a click on the tab does
    PressCtrlTab(true);
    EXPECT_EQ(tabs.CurrentTab(), 0);
    PressCtrlTab(true);  // from the first tab round to the last
    EXPECT_EQ(tabs.CurrentTab(), 3);
    EXPECT_EQ(window.DefaultButton(), &window.Get(L"cmdExtractJournal"));

    // On a page whose controls keep the focus, and over a hidden tab.
    tabs.SetTabVisible(1, false);
    PressCtrlTab(true);
    EXPECT_EQ(tabs.CurrentTab(), 2);
    window.Get(L"cmdRunMyst").SetFocus();
    PressCtrlTab(true);
    EXPECT_EQ(tabs.CurrentTab(), 0);
    PressCtrlTab(false);
    EXPECT_EQ(tabs.CurrentTab(), 2);
    // Tab without Ctrl still moves the focus, not the page.
    window.Get(L"cmdConfig").SetFocus();
    testing::PressTab();
    EXPECT_EQ(tabs.CurrentTab(), 2);
    EXPECT_TRUE(window.Get(L"cmdRunMyst").HasFocus());
}

}  // namespace
}  // namespace pellarine
