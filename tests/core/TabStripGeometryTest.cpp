// The tab strip along the right edge: places of the tabs, hits, captions, colours and the pages
// behind hidden tabs, with the main window's tab control at 96 dpi (455 x 452 pixels, a strip 19
// pixels deep, 4 pixels above the first tab and below the last).
#include <gtest/gtest.h>

#include <optional>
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
