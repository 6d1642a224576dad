#pragma once
// The stacking of a window's controls, without the window: containers lie behind what they hold;
// of the controls of one container, those marked in front lie in front of the others; a control
// inside an in-front container lies in front of that container's neighbours too; the rest keep
// their table order.

#include <cstddef>
#include <span>
#include <vector>

namespace pellarine {

struct StackedControl {
    int container = -1;    // the container's place in the list; -1 for the window itself
    bool inFront = false;
};

// The places of `controls` from the bottom of the stack to the top.
std::vector<std::size_t> StackingOrder(std::span<const StackedControl> controls);

}  // namespace pellarine
