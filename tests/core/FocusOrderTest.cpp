// Tab, Shift+Tab and the arrow keys of option groups, on the Myst IV page of the main window as a
// list of controls in focus order.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/FocusOrder.h"

namespace pellarine {
namespace {

constexpr OptionGroup kLanguages{1, 2};  // the options of the language frame on page 2
constexpr OptionGroup kOtherGroup{4, -1};

FocusCandidate Stop(int order) { return {.focusOrder = order, .takesFocus = true, .available = true}; }
FocusCandidate Option(int order, bool selected = false, OptionGroup group = kLanguages) {
    return {.focusOrder = order, .takesFocus = true, .available = true, .isOption = true, .group = group,
            .selected = selected};
}
FocusCandidate Label(int order) { return {.focusOrder = order, .available = true}; }
FocusCandidate Off(FocusCandidate c) {
    c.available = false;
    return c;
}

// 0 tab control, 1..6 optLanguage(0..5), 7 cmdConfig, 8 cmdRunMyst, 9 a label, 10 a button on a
// page that is not current.
std::vector<FocusCandidate> MystPage() {
    return {Stop(0),   Option(5), Option(6, true), Option(7), Option(8), Option(9), Option(10),
            Stop(11),  Stop(12),  Label(20),        Off(Stop(13))};
}

TEST(FocusOrder, TabGoesThroughTheStopsAndOnlyTheSelectedOptionOfAGroupIsOne) {
    const std::vector<FocusCandidate> page = MystPage();
    using D = FocusDirection;
    struct Case {
        const char* name;
        std::optional<std::size_t> focused;
        FocusDirection direction;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"tab control to the selected option", 0, D::Forward, 2},
        {"selected option to the configure button", 2, D::Forward, 7},
        {"start button round to the tab control", 8, D::Forward, 0},
        {"tab control back round to the start button", 0, D::Backward, 8},
        {"configure button back to the selected option", 7, D::Backward, 2},
        {"unselected option (clicked into): on to the next stop after it", 5, D::Forward, 7},
        {"unselected option back: the stop before it", 5, D::Backward, 2},
        {"a label is no stop: on after its place", 9, D::Forward, 0},
        {"nothing focused: the first stop", std::nullopt, D::Forward, 0},
        {"nothing focused, backwards: the last stop", std::nullopt, D::Backward, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextFocusStop(page, c.focused, c.direction), c.expected) << c.name;
    }
}

TEST(FocusOrder, GroupsWithoutASelectionOrWithUnavailableMembersAndEmptyWindows) {
    // No option selected: the first one of the group is its stop.
    std::vector<FocusCandidate> page = MystPage();
    page[2].selected = false;
    EXPECT_EQ(NextFocusStop(page, 0, FocusDirection::Forward), 1u);
    // The selected option disabled: the first available option stands in for the group.
    page = MystPage();
    page[2].available = false;
    page[1].available = false;
    EXPECT_EQ(NextFocusStop(page, 0, FocusDirection::Forward), 3u);
    // Two groups each give one stop.
    const std::vector<FocusCandidate> twoGroups{Option(0), Option(1, true), Option(2, false, kOtherGroup),
                                                Option(3, false, kOtherGroup)};
    EXPECT_EQ(NextFocusStop(twoGroups, 1, FocusDirection::Forward), 2u);
    EXPECT_EQ(NextFocusStop(twoGroups, 2, FocusDirection::Forward), 1u);
    // Disabled and hidden controls are passed over; with none left there is nowhere to go.
    page = MystPage();
    page[7].available = false;
    EXPECT_EQ(NextFocusStop(page, 2, FocusDirection::Forward), 8u);
    const std::vector<FocusCandidate> none{Label(0), Off(Stop(1))};
    EXPECT_EQ(NextFocusStop(none, std::nullopt, FocusDirection::Forward), std::nullopt);
    EXPECT_EQ(NextFocusStop({}, std::nullopt, FocusDirection::Backward), std::nullopt);
}

TEST(FocusOrder, ArrowKeysMoveWithinTheGroupRoundTheEndPassingUnavailableOptions) {
    std::vector<FocusCandidate> page = MystPage();
    for (std::size_t i : {3u, 4u, 5u}) page[i].available = false;  // French, Spanish, Italian not installed
    EXPECT_EQ(NextInOptionGroup(page, 2, FocusDirection::Forward), 6u);
    EXPECT_EQ(NextInOptionGroup(page, 6, FocusDirection::Forward), 1u);
    EXPECT_EQ(NextInOptionGroup(page, 1, FocusDirection::Backward), 6u);
    EXPECT_EQ(NextInOptionGroup(page, 2, FocusDirection::Backward), 1u);
    EXPECT_EQ(NextInOptionGroup(page, 3, FocusDirection::Forward), std::nullopt) << "not available itself";
    EXPECT_EQ(NextInOptionGroup(page, 0, FocusDirection::Forward), std::nullopt) << "no option";
    EXPECT_EQ(NextInOptionGroup(page, 99, FocusDirection::Forward), std::nullopt);
    const std::vector<FocusCandidate> alone{Option(0, true), Option(1, false, kOtherGroup)};
    EXPECT_EQ(NextInOptionGroup(alone, 0, FocusDirection::Forward), std::nullopt) << "the only one of its group";
}

}  // namespace
}  // namespace pellarine
