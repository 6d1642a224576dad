// Control tables put together from parts, and the check the windows hold their tables to at
// compile time: each row inside its container, the row at fault named. The table headers are
// free of windows.h, so this runs natively too.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ControlRows.h"

namespace pellarine {
namespace {

using ui::ControlKind;
using ui::ControlSpec;

// A frame 1000 twips wide and 600 high on a window, and one row inside it that a case moves.
constexpr ControlSpec kFrame{.name = L"fraBox", .kind = ControlKind::Frame, .place = {100, 100, 1000, 600}};
constexpr ControlSpec Inside(ui::TwipsRect place, std::wstring_view container = L"fraBox") {
    return {.name = L"optRow", .kind = ControlKind::OptionButton, .container = container, .place = place};
}

TEST(ControlRows, FindTheRowThatReachesOutOfItsContainer) {
    struct Case {
        const char* what;
        ControlSpec row;
        bool outside;
    };
    const Case cases[] = {
        {"well inside", Inside({100, 100, 500, 200}), false},
        {"touching the right and bottom edges", Inside({0, 0, 1000, 600}), false},
        {"one twip past the bottom", Inside({0, 400, 500, 201}), true},
        {"one twip past the right", Inside({501, 0, 500, 200}), true},
        {"above the top", Inside({0, -1, 500, 200}), true},
        {"left of the left", Inside({-1, 0, 500, 200}), true},
        {"a self-sizing label starting inside", Inside({900, 0, -1, 200}), false},
        {"a self-sizing label starting past the right", Inside({1001, 0, -1, 200}), true},
        {"a container the table does not have", Inside({0, 0, 10, 10}, L"fraNone"), true},
        // Rows on the window itself are not held to the window's size.
        {"on the window, far out", Inside({-500, -500, 90000, 90000}, L""), false},
    };
    for (const Case& c : cases) {
        const std::array<ControlSpec, 2> table = {kFrame, c.row};
        const std::optional<std::size_t> found = ui::FirstRowOutsideContainer(table);
        EXPECT_EQ(found, c.outside ? std::optional<std::size_t>(1) : std::nullopt) << c.what;
        EXPECT_EQ(std::string(ui::RowOutsideItsContainer(table).text), c.outside ? "optRow" : "") << c.what;
    }
}

TEST(ControlRows, TheContainerIsTheSingleControlOfThatNameNotAnArrayMember) {
    // A control array member of the frame's name is no container: the row is measured against the
    // single frame, which it does not fit.
    const ControlSpec member{.name = L"fraBox", .kind = ControlKind::Frame, .index = 0, .place = {0, 0, 5000, 5000}};
    const std::array<ControlSpec, 3> table = {member, Inside({0, 500, 100, 200}), kFrame};
    EXPECT_EQ(ui::FirstRowOutsideContainer(table), std::optional<std::size_t>(1));
}

// A run of language rows as the windows make them: rows from an index, joined with written rows
// in order, and checked at compile time.
// clang-format off
constexpr ControlSpec Row(int k) {
    return {.name = L"chkRow", .kind = ControlKind::CheckBox, .index = k, .container = L"fraBox",
            .place = {0, 200 * k, 500, 195}};
}
// clang-format on
constexpr auto kJoined = ui::JoinRows(std::to_array<ControlSpec>({kFrame}), ui::RowsFor<3>(Row),
                                      std::to_array<ControlSpec>({{.name = L"cmdAfter"}}));
static_assert(NoRowBreaks<ui::EveryRowLiesInsideItsContainer, ui::RowOutsideItsContainer(kJoined)>());
// One more row runs past the frame's 600 twips: the check names it, index and all.
constexpr auto kOneTooMany = ui::JoinRows(std::to_array<ControlSpec>({kFrame}), ui::RowsFor<4>(Row),
                                          std::to_array<ControlSpec>({{.name = L"cmdAfter"}}));
static_assert(ui::RowOutsideItsContainer(kOneTooMany) == NameRow(L"chkRow", 3));

TEST(ControlRows, JoinPartsInOrderAndMakeRowsFromTheIndex) {
    std::vector<std::wstring> rows;
    for (const ControlSpec& row : kJoined) rows.push_back(std::wstring(row.name) + L"/" + std::to_wstring(row.index));
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"fraBox/-1", L"chkRow/0", L"chkRow/1", L"chkRow/2", L"cmdAfter/-1"}));
    EXPECT_EQ(kJoined[3].place.top, 400);
    EXPECT_EQ(ui::FirstRowOutsideContainer(kOneTooMany), std::optional<std::size_t>(4));
    EXPECT_STREQ(ui::RowOutsideItsContainer(kOneTooMany).text, "chkRow(3)");
}

}  // namespace
}  // namespace pellarine
