#pragma once
// The tab control's strip, without the window: a strip of tabs along the right edge of the control,
// beside a page. The strip is divided by the number of tabs the control has, shown or not, so
// hiding one keeps the others' length; the shown tabs close up. Captions run down the strip (their
// tops facing outward, like the spines of books on a shelf). Pages keep their indices whether or
// not their tabs are shown; a place on the strip is a position among the shown tabs.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/Color.h"

namespace pellarine {

// A rectangle in pixels: left and top inside, right and bottom just outside.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const PixelRect&) const = default;
};

struct TabStripLayout {
    int width = 0, height = 0;  // the tab control's inside
    int depth = 0;              // how far the strip reaches into the control from its right edge
    int inset = 0;              // space above the first tab and below the last
    int tabCount = 0;           // every tab, shown or not
};

// The page: everything left of the strip.
PixelRect TabPageRect(const TabStripLayout& layout);

// The place of the tab shown at `position`.
PixelRect TabRect(const TabStripLayout& layout, int position);

// The tab as it is painted: the selected one reaches 2 pixels further up, down and over the page's
// edge, so that the tab and its page are one; the others stop 2 pixels short of the right edge.
PixelRect TabFaceRect(const TabStripLayout& layout, int position, bool selected);

// The position of the shown tab at (x, y), counting the 2 pixels of the page's edge beside it;
// nothing when the point is on no shown tab.
std::optional<int> TabAt(const TabStripLayout& layout, int shownCount, int x, int y);

// Where a turned caption of `textWidth` x `textHeight` pixels is drawn on `face`: turned text runs
// down from (x, y) and extends to the left of it. `clip` keeps it off the tab's edges; `focus` is
// the focus mark around it.
struct TabCaptionPlace {
    int x = 0, y = 0;
    PixelRect clip;
    PixelRect focus;
};
TabCaptionPlace PlaceTabCaption(const PixelRect& face, int textWidth, int textHeight);

// The colour of the tabs that are not selected: seven parts button face, three parts shadow.
Color UnselectedTabColor(Color face, Color shadow);

// The page whose tab is shown at `position`; nothing when no shown tab is there.
std::optional<int> PageAtPosition(const std::vector<bool>& tabVisible, int position);

// The position at which the tab of `page` is shown; nothing when its tab is hidden.
std::optional<int> PositionOfPage(const std::vector<bool>& tabVisible, int page);

}  // namespace pellarine
