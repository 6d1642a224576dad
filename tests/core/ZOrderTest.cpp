// The stacking of the controls of both windows' tables, from the bottom up.
#include <gtest/gtest.h>

#include <vector>

#include "core/ZOrder.h"

namespace pellarine {
namespace {

TEST(ZOrder, ContainersLieBehindTheirControlsAndInFrontRowsAndTheirContentsOnTop) {
    // Like the journal page: tab control, frame with a text box, a button, the progress area in
    // front with its label, a picture.
    const std::vector<StackedControl> journal{
        {-1, false},  // 0 tab control
        {0, false},   // 1 frame
        {1, false},   // 2 text box in the frame
        {0, false},   // 3 extract button
        {0, true},    // 4 progress area, in front
        {4, false},   // 5 label in the progress area
        {0, false},   // 6 header picture
    };
    EXPECT_EQ(StackingOrder(journal), (std::vector<std::size_t>{0, 1, 3, 6, 2, 4, 5}));

    // Like the installer window: everything on the window itself but the progress panel's contents.
    const std::vector<StackedControl> installer{
        {-1, false},  // 0 banner shape
        {-1, true},   // 1 side picture, in front
        {-1, false},  // 2 info label
        {-1, false},  // 3 picture box with the check boxes
        {3, false},   // 4 a check box
        {-1, false},  // 5 start button
        {-1, true},   // 6 progress panel, in front
        {6, false},   // 7 status label
        {6, false},   // 8 bar
    };
    EXPECT_EQ(StackingOrder(installer), (std::vector<std::size_t>{0, 2, 3, 5, 4, 1, 6, 7, 8}));
}

TEST(ZOrder, TableOrderStaysAmongEqualsAndBrokenContainersEndTheWalk) {
    const std::vector<StackedControl> flat{{-1, false}, {-1, false}, {-1, false}};
    EXPECT_EQ(StackingOrder(flat), (std::vector<std::size_t>{0, 1, 2}));
    // A container out of range counts as the window; a loop of containers ends.
    const std::vector<StackedControl> broken{{7, false}, {2, false}, {1, false}};
    const std::vector<std::size_t> order = StackingOrder(broken);
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front(), 0u);
    EXPECT_TRUE(StackingOrder({}).empty());
}

}  // namespace
}  // namespace pellarine
