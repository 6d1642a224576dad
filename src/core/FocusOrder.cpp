/*
 * Works out where keyboard focus goes next, among all controls or within one option group. Both
 * functions collect the indices that qualify and step through them with wrap-around. They follow
 * the order of the span, so it must be sorted by focusOrder for the steps to agree with the
 * comparisons on that field.
 */
#include "core/FocusOrder.h"

#include <algorithm>
#include <vector>

namespace pellarine {
namespace {

// An option group acts as one stop: its selected option, or its first available one when none is
// selected. Unavailable options are ignored, so they cannot keep the group from being reached.
bool IsStop(std::span<const FocusCandidate> controls, std::size_t index) {
    const FocusCandidate& c = controls[index];
    if (!c.takesFocus || !c.available) return false;
    if (!c.isOption || c.selected) return true;
    // An unselected option is a stop only when no other option of its group is selected or comes first.
    for (std::size_t other = 0; other < controls.size(); ++other) {
        const FocusCandidate& o = controls[other];
        if (other != index && o.isOption && o.available && o.group == c.group &&
            (o.selected || o.focusOrder < c.focusOrder)) {
            return false;
        }
    }
    return true;
}

// The count must not be 0. Adding count - 1 steps back without going below zero: from 0 of 3, (0 +
// 2) % 3 = 2.
std::size_t Step(std::size_t at, std::size_t count, FocusDirection direction) {
    return direction == FocusDirection::Forward ? (at + 1) % count : (at + count - 1) % count;
}

}  // namespace

// A focused index must lie within the span, as it is not checked here.
std::optional<std::size_t> NextFocusStop(std::span<const FocusCandidate> controls, std::optional<std::size_t> focused,
                                         FocusDirection direction) {
    std::vector<std::size_t> stops;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (IsStop(controls, i)) stops.push_back(i);
    }
    if (stops.empty()) return std::nullopt;
    const bool forward = direction == FocusDirection::Forward;
    const auto at = focused ? std::find(stops.begin(), stops.end(), *focused) : stops.end();
    if (at != stops.end()) return stops[Step(static_cast<std::size_t>(at - stops.begin()), stops.size(), direction)];

    // Not on a stop: on from the focused control's place in the focus order.
    const int order = focused ? controls[*focused].focusOrder : -1;
    // With nothing focused the order is -1, and forward takes the first stop. From order 4 with
    // stops at 2, 6 and 9, forward gives 6 and backward 2.
    if (forward) {
        if (order >= 0) {
            for (std::size_t stop : stops) {
                if (controls[stop].focusOrder > order) return stop;
            }
        }
        return stops.front();
    }
    for (auto stop = stops.rbegin(); stop != stops.rend(); ++stop) {
        if (controls[*stop].focusOrder < order) return *stop;
    }
    return stops.back();
}

std::optional<std::size_t> NextInOptionGroup(std::span<const FocusCandidate> controls, std::size_t option,
                                             FocusDirection direction) {
    if (option >= controls.size()) return std::nullopt;
    std::vector<std::size_t> group;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const FocusCandidate& c = controls[i];
        if (c.isOption && c.available && c.group == controls[option].group) group.push_back(i);
    }
    const auto at = std::find(group.begin(), group.end(), option);
    // An unavailable option is not in its own group's list, and a lone option has nowhere to go;
    // both give no result.
    if (at == group.end() || group.size() < 2) return std::nullopt;
    return group[Step(static_cast<std::size_t>(at - group.begin()), group.size(), direction)];
}

}  // namespace pellarine
