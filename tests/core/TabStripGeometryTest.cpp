// The tab strip along the right edge: places of the tabs, hits, captions, colours and the pages
// behind hidden tabs, with the main window's tab control at 96 dpi (455 x 452 pixels, a strip 19
// pixels deep, 4 pixels above the first tab and below the last).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TabStripGeometry.h"

namespace pellarine {
namespace {

constexpr TabStripLayout kMain{.width = 455, .height = 452, .depth = 19, .inset = 4, .tabCount = 4};

TEST(TabStripGeometry, TabsShareTheStripByTheirFullCountAndSelectedOnesReachOverThePage) {
    EXPECT_EQ(TabPageRect(kMain), (PixelRect{0, 0, 436, 452}));
    // (452 - 2 * 4) / 4 = 111 pixels a tab, ending one pixel short of the right edge.
    EXPECT_EQ(TabRect(kMain, 0), (PixelRect{436, 4, 454, 115}));
    EXPECT_EQ(TabRect(kMain, 3), (PixelRect{436, 337, 454, 448}));
    EXPECT_EQ(TabFaceRect(kMain, 1, true), (PixelRect{434, 113, 454, 228}));
    EXPECT_EQ(TabFaceRect(kMain, 1, false), (PixelRect{436, 115, 452, 226}));
    TabStripLayout oneTab = kMain;
    oneTab.tabCount = 0;  // no tabs still divides by one
    EXPECT_EQ(TabRect(oneTab, 0), (PixelRect{436, 4, 454, 448}));
}

TEST(TabStripGeometry, ClicksFindTheShownTabUnderThemIncludingThePagesEdge) {
    struct Case {
        int x, y;
        int shown;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {450, 60, 4, 0},    {450, 114, 4, 0},   {450, 115, 4, 1},  {450, 400, 4, 3},
        {434, 60, 4, 0},    // the page's edge beside the tab belongs to it
        {433, 60, 4, {}},   // the page
        {454, 60, 4, {}},   // the last pixel column is outside the tab
        {450, 3, 4, {}},    {450, 448, 4, {}},  // above the first tab, below the last
        {450, 400, 3, {}},  // a hidden tab leaves an empty place at the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TabAt(kMain, c.shown, c.x, c.y), c.expected) << c.x << "," << c.y << " of " << c.shown;
    }
}

TEST(TabStripGeometry, TurnedCaptionsAreCentredAndClippedAndTheirFocusMarkStaysOnTheTab) {
    const PixelRect face = TabFaceRect(kMain, 0, true);  // {434, 2, 454, 117}
    TabCaptionPlace place = PlaceTabCaption(face, 60, 13);
    EXPECT_EQ(place.x, 450);
    EXPECT_EQ(place.y, 29);
    EXPECT_EQ(place.clip, (PixelRect{435, 5, 453, 114}));
    EXPECT_EQ(place.focus, (PixelRect{436, 27, 452, 91}));
    // A caption longer than its tab starts near the top and its mark stops at the clip.
    place = PlaceTabCaption(face, 200, 13);
    EXPECT_EQ(place.y, 6);
    EXPECT_EQ(place.focus.top, 5);
    EXPECT_EQ(place.focus.bottom, 114);
}

// Widths as a proportional font gives them: 6 pixels a letter, 3 a space, 4 a parenthesis, 9 the
// ellipsis.
int FakeWidth(std::wstring_view text) {
    int width = 0;
    for (wchar_t c : text) width += c == L' ' ? 3 : c == L'(' || c == L')' ? 4 : c == L'\u2026' ? 9 : 6;
    return width;
}

TEST(TabStripGeometry, CaptionsThatDoNotFitEndWithAnEllipsisAfterTheLongestBeginningThatDoes) {
    EXPECT_EQ(TabCaptionRoom(TabRect(kMain, 0)), 103);  // 111 pixels less 4 at each end
    EXPECT_EQ(TabCaptionRoom(PixelRect{0, 0, 19, 5}), 0);
    const std::wstring ellipsis = L"\u2026";
    struct Case {
        std::wstring_view caption;
        int room;
        std::wstring shown;
    };
    const Case cases[] = {
        {L"Myst IV (Tagebuch)", 103, L"Myst IV (Tagebuch)"},  // 98 pixels: whole
        {L"Myst IV (Tagebuch)", 98, L"Myst IV (Tagebuch)"},   // exactly the room
        {L"Myst IV (Tagebuch)", 97, L"Myst IV (Tagebuc" + ellipsis},  // 88 + 9
        {L"Myst IV (Tagebuch)", 96, L"Myst IV (Tagebu" + ellipsis},
        {L"Myst IV (Tagebuch)", 54, L"Myst IV" + ellipsis},  // the space before the cut goes
        {L"Myst IV (!LangError, String missing!)", 103, L"Myst IV (!LangErr" + ellipsis},
        {L"", 0, L""},
        {L"Welcome", 9, ellipsis},  // only the ellipsis fits
        {L"Welcome", 8, L""},       // not even that
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitTabCaption(c.caption, c.room, FakeWidth), c.shown) << std::wstring(c.caption) << " in " << c.room;
        EXPECT_LE(FakeWidth(FitTabCaption(c.caption, c.room, FakeWidth)), c.room);
    }
    // A character written as two UTF-16 units is never cut in half.
    const auto unitsWidth = [](std::wstring_view text) { return static_cast<int>(text.size()) * 6; };
    const std::wstring pair = L"ab\xD83C\xDF0D" L"cd";  // what a 16-bit wchar_t holds for U+1F30D
    EXPECT_EQ(FitTabCaption(pair, 24, unitsWidth), L"ab" + ellipsis);
}

TEST(TabStripGeometry, CtrlTabMovesToTheNextShownTabRoundTheEndBothWays) {
    using enum FocusDirection;
    const std::vector<bool> all{true, true, true, true};
    const std::vector<bool> uruHidden{true, false, true, true};
    const std::vector<bool> onlyWelcome{true, false, false, false};
    struct Case {
        const std::vector<bool>& visible;
        int page;
        FocusDirection direction;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {all, 0, Forward, 1},         {all, 3, Forward, 0},          {all, 0, Backward, 3},
        {all, 2, Backward, 1},        {uruHidden, 0, Forward, 2},    {uruHidden, 2, Backward, 0},
        {uruHidden, 3, Forward, 0},   {uruHidden, 0, Backward, 3},   {uruHidden, 1, Forward, 2},
        {onlyWelcome, 0, Forward, 0}, {onlyWelcome, 0, Backward, 0}, {all, -1, Forward, 0},
        {all, 7, Backward, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextShownPage(c.visible, c.page, c.direction), c.expected)
            << "from " << c.page << (c.direction == Forward ? " forward" : " backward");
    }
    EXPECT_EQ(NextShownPage({false, false}, 0, Forward), std::nullopt);
    EXPECT_EQ(NextShownPage({}, 0, Backward), std::nullopt);
}

TEST(TabStripGeometry, UnselectedTabsMixFaceAndShadowAndHiddenTabsKeepTheirPages) {
    EXPECT_EQ(UnselectedTabColor(Rgb(240, 240, 240), Rgb(160, 160, 160)), Rgb(216, 216, 216));
    EXPECT_EQ(UnselectedTabColor(Rgb(200, 100, 0), Rgb(100, 200, 255)), Rgb(170, 130, 76));

    const std::vector<bool> uruHidden{true, false, true, true};
    EXPECT_EQ(PageAtPosition(uruHidden, 0), 0);
    EXPECT_EQ(PageAtPosition(uruHidden, 1), 2);
    EXPECT_EQ(PageAtPosition(uruHidden, 2), 3);
    EXPECT_EQ(PageAtPosition(uruHidden, 3), std::nullopt);
    EXPECT_EQ(PageAtPosition(uruHidden, -1), std::nullopt);
    EXPECT_EQ(PositionOfPage(uruHidden, 3), 2);
    EXPECT_EQ(PositionOfPage(uruHidden, 1), std::nullopt);
    EXPECT_EQ(PositionOfPage(uruHidden, 4), std::nullopt);
    EXPECT_EQ(PositionOfPage(uruHidden, -1), std::nullopt);
}

}  // namespace
}  // namespace pellarine
