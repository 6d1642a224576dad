// The window framework on its own: a small window built from a table, shown modally over an owner,
// closed from its own button; the picture box's drawing rules; a transparent label over a shape;
// Escape and the cancel button; containers and visibility.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>

#include "platform/ui/Form.h"
#include "platform/ui/Kinds.h"
#include "support/WindowDriver.h"

namespace pellarine {
namespace {

using ui::ControlKind;
using ui::ControlSpec;

// A kind's own calls are that kind's alone: made on another kind, or on a control of no known
// kind, they do not compile.
template <class K>
concept HasPages = requires(K& k) { k.SetCurrentTab(0); };
template <class K>
concept DrawsLines = requires(K& k) { k.DrawLine(0, 0, 1, 1, ui::Color{}); };
template <class K>
concept HasAValue = requires(K& k) { k.SetValue(true); };
static_assert(HasPages<ui::TabControl> && !HasPages<ui::Label> && !HasPages<ui::Control>);
static_assert(DrawsLines<ui::PictureBox> && !DrawsLines<ui::Picture> && !DrawsLines<ui::Control>);
static_assert(HasAValue<ui::CheckBox> && HasAValue<ui::OptionButton> && !HasAValue<ui::CommandButton>);

// clang-format off
constexpr auto kOwnerTable = std::to_array<ControlSpec>({
    {.name = L"cmdOpen", .kind = ControlKind::CommandButton, .place = {120, 120, 1500, 400}},
});
constexpr auto kDialogTable = std::to_array<ControlSpec>({
    {.name = L"Shape1", .kind = ControlKind::Shape, .place = {0, 0, 3000, 900},
     .fillColor = ui::Rgb(100, 128, 200)},
    {.name = L"lblInfo", .kind = ControlKind::Label, .place = {150, 150, 2500, 400},
     .foreColor = 0x00FFFFFF, .transparent = true},
    {.name = L"picBox", .kind = ControlKind::PictureBox, .place = {150, 1000, 1500, 600},
     .backColor = ui::SystemColor(ui::kColorWindow)},
    {.name = L"chkOne", .kind = ControlKind::CheckBox, .container = L"picBox", .place = {60, 60, 1200, 240}},
    {.name = L"picCanvas", .kind = ControlKind::PictureBox, .place = {1800, 1000, 600, 600},
     .backColor = 0x00000000},
    {.name = L"cmdOk", .kind = ControlKind::CommandButton, .place = {150, 1800, 1200, 400},
     .isDefault = true},
    {.name = L"cmdCancel", .kind = ControlKind::CommandButton, .place = {1500, 1800, 1200, 400},
     .isCancel = true},
});
// clang-format on

class Dialog : public ui::Form {
public:
    int loads = 0;
    int cancels = 0;

protected:
    void Load() override {
        ++loads;
        Get(L"cmdCancel").onClick = [this] {
            ++cancels;
            Close();  // from the window's own button
        };
    }
};

TEST(Form, ModalWindowClosedByItsOwnCancelButtonFromEscape) {
    ui::Form owner;
    ASSERT_TRUE(owner.Create({.caption = L"Owner", .clientWidth = 3000, .clientHeight = 1500}, kOwnerTable).ok());
    owner.Show();
    Dialog dialog;
    bool defaultSet = false;
    owner.Get(L"cmdOpen").onClick = [&] {
        ASSERT_TRUE(dialog.Create({.caption = L"Dialog", .clientWidth = 3000, .clientHeight = 2400, .showInTaskbar = false},
                      kDialogTable, &owner).ok());
        defaultSet = dialog.DefaultButton() == &dialog.Get(L"cmdOk");
        // Once the modal loop runs, the dialog presses its cancel button with Escape.
        PostMessageW(testing::Handle(dialog.Get(L"cmdOk")), WM_KEYDOWN, VK_ESCAPE, 0);
        dialog.ShowModal(owner);
    };
    testing::Click(owner.Get(L"cmdOpen"));
    EXPECT_TRUE(defaultSet);
    EXPECT_EQ(dialog.loads, 1);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_TRUE(IsWindowEnabled(testing::Handle(owner)));
    // The dialog was owned by the owner window while it lived: created again, it is.
    ASSERT_TRUE(dialog.Create({.caption = L"Dialog", .clientWidth = 3000, .clientHeight = 2400}, kDialogTable, &owner).ok());
    EXPECT_EQ(GetWindow(testing::Handle(dialog), GW_OWNER), testing::Handle(owner));
    EXPECT_EQ(dialog.loads, 2);
}

TEST(Form, OwnerTakesNoInputWhileTheModalWindowIsOpen) {
    ui::Form owner;
    ASSERT_TRUE(owner.Create({.caption = L"Owner", .clientWidth = 3000, .clientHeight = 1500}, kOwnerTable).ok());
    owner.Show();
    Dialog dialog;
    ASSERT_TRUE(dialog.Create({.caption = L"Dialog", .clientWidth = 3000, .clientHeight = 2400}, kDialogTable, &owner).ok());
    bool ownerEnabled = true;
    // A timer inside the modal loop looks at the owner, then closes the dialog as its user would.
    static Dialog* current = nullptr;
    static bool* seen = nullptr;
    current = &dialog;
    seen = &ownerEnabled;
    // A timer procedure is CALLBACK (stdcall on i686): the lambda says so.
    SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) __attribute__((stdcall)) {
        KillTimer(nullptr, id);
        *seen = IsWindowEnabled(testing::Handle(*current->Owner())) != FALSE;
        SendMessageW(testing::Handle(*current), WM_CLOSE, 0, 0);
    });
    dialog.ShowModal(owner);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(testing::Handle(owner)));
    EXPECT_FALSE(dialog.IsCreated());  // no onUnload: the close command closes the window
}

TEST(Form, PictureBoxDrawsLinesWithoutTheirEndPointAndBoxesWithBothCorners) {
    Dialog dialog;
    ASSERT_TRUE(dialog.Create({.caption = L"Dialog", .clientWidth = 3000, .clientHeight = 2400}, kDialogTable).ok());
    dialog.Show();
    ui::PictureBox& canvas = dialog.Get<ui::PictureBox>(L"picCanvas");
    EXPECT_EQ(canvas.ScaleWidth(), dialog.TwipsToPixelsX(2400) - dialog.TwipsToPixelsX(1800));
    canvas.Clear();
    canvas.DrawLine(2, 3, 10, 3, ui::Rgb(255, 0, 0));
    canvas.DrawBox(4, 6, 8, 9, ui::Rgb(0, 255, 0), true);
    canvas.DrawBox(12, 6, 14, 8, ui::SystemColor(ui::kColorWindow), false);
    canvas.Refresh();
    HDC dc = GetDC(testing::Handle(canvas));
    EXPECT_EQ(GetPixel(dc, 2, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 9, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 3), RGB(0, 0, 0));  // the end point is not drawn
    EXPECT_EQ(GetPixel(dc, 4, 6), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 8, 9), RGB(0, 255, 0));  // both corners inside
    EXPECT_EQ(GetPixel(dc, 9, 9), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 14, 8), GetSysColor(COLOR_WINDOW));  // a border in a system colour
    EXPECT_EQ(GetPixel(dc, 13, 7), RGB(0, 0, 0));               // not filled
    ReleaseDC(testing::Handle(canvas), dc);
    canvas.Clear();
    canvas.Refresh();
    dc = GetDC(testing::Handle(canvas));
    EXPECT_EQ(GetPixel(dc, 5, 7), RGB(0, 0, 0));
    ReleaseDC(testing::Handle(canvas), dc);
}

TEST(Form, TransparentLabelShowsTheShapeBeneathAndContainersCarryTheirControls) {
    Dialog dialog;
    ASSERT_TRUE(dialog.Create({.caption = L"Dialog", .clientWidth = 3000, .clientHeight = 2400}, kDialogTable).ok());
    dialog.Show();
    ui::Control& label = dialog.Get(L"lblInfo");
    label.SetText(L"");
    UpdateWindow(testing::Handle(dialog));
    HDC dc = GetDC(testing::Handle(label));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(100, 128, 200));
    ReleaseDC(testing::Handle(label), dc);

    // The check box lies in the picture box: placed from its corner, hidden with it.
    ui::Control& box = dialog.Get(L"picBox");
    ui::CheckBox& check = dialog.Get<ui::CheckBox>(L"chkOne");
    RECT boxRect, checkRect;
    GetWindowRect(testing::Handle(box), &boxRect);
    GetWindowRect(testing::Handle(check), &checkRect);
    EXPECT_EQ(checkRect.left - boxRect.left, dialog.TwipsToPixelsX(150 + 60) - dialog.TwipsToPixelsX(150));
    box.SetVisible(false);
    EXPECT_FALSE(check.IsShown());
    EXPECT_FALSE(testing::OnScreen(check));
    EXPECT_TRUE(check.Visible());
    box.SetVisible(true);
    EXPECT_TRUE(testing::OnScreen(check));
    testing::Click(check);
    EXPECT_TRUE(check.Value());
    check.SetEnabled(false);
    check.SetValue(false);
    EXPECT_FALSE(check.Value());
}

}  // namespace
}  // namespace pellarine
