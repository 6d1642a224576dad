#include <windows.h>

#include <gtest/gtest.h>

#include "platform/ui/Form.h"

namespace pellarine::ui {
namespace {

TEST(FormColors, ASystemColourReferenceResolvesThroughItsWholeIndex) {
    // Indices above 255 are no system colour; the low byte of one must not stand in for it.
    ASSERT_NE(GetSysColor(COLOR_WINDOW), GetSysColor(0x100 + COLOR_WINDOW));
    struct Case { Color color; Color expected; };
    const Case cases[] = {
        {SystemColor(kColorWindow), GetSysColor(COLOR_WINDOW)},
        {SystemColor(kColorButtonFace), GetSysColor(COLOR_BTNFACE)},
        {SystemColor(0x100 + kColorWindow), GetSysColor(0x100 + COLOR_WINDOW)},
        {SystemColor(0x10000 + kColorButtonFace), GetSysColor(0x10000 + COLOR_BTNFACE)},
        {Rgb(1, 2, 3), 0x030201u},
        {0x00FFFFFFu, 0x00FFFFFFu},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveColor(c.color), c.expected) << std::hex << c.color;
}

}  // namespace
}  // namespace pellarine::ui
