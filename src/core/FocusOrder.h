#pragma once
// The keyboard's way through a window's controls, without the window: which control Tab and
// Shift+Tab go to, and which option button of a group the arrow keys go to. The controls are given
// in focus order; the window layer describes each one and moves the focus where these say.

#include <cstddef>
#include <optional>
#include <span>

namespace pellarine {

enum class FocusDirection { Forward, Backward };

// The option buttons of one container (and, on a tab control, of one page) form a group.
struct OptionGroup {
    int container = -1;  // the container's place in the list; -1 for the window itself
    int page = -1;
    bool operator==(const OptionGroup&) const = default;
};

struct FocusCandidate {
    int focusOrder = -1;
    bool takesFocus = false;  // a kind that takes the focus (tab control, button, text box, option, check box)
    bool available = false;   // it exists on the screen now: shown and enabled
    bool isOption = false;
    OptionGroup group;        // option buttons only
    bool selected = false;    // option buttons only
};

// The control that Tab (Forward) or Shift+Tab (Backward) gives the focus to. Every available
// control that takes the focus is a stop, but of a group of option buttons only the selected one
// (the first when none is). From a stop the focus goes to the next stop, round the end; from a
// control that is no stop (an unselected option) to the first stop after it in focus order, or
// before it backwards; with nothing focused, to the first or the last stop. Nothing when there is
// no stop.
std::optional<std::size_t> NextFocusStop(std::span<const FocusCandidate> controls, std::optional<std::size_t> focused,
                                         FocusDirection direction);

// The option button that an arrow key on `option` selects: the next available option of its
// group, round the end; nothing when the group has no other.
std::optional<std::size_t> NextInOptionGroup(std::span<const FocusCandidate> controls, std::size_t option,
                                             FocusDirection direction);

}  // namespace pellarine
