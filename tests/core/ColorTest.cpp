// The one rule for colour values: a top byte of exactly &H80 makes a system colour reference with a
// 24-bit index; every other value is a plain colour read from its low three bytes.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Color.h"

namespace pellarine {
namespace {

TEST(Color, ATopByteOfExactly80IsASystemReferenceAndEveryOtherValueAPlainColour) {
    // The resolver answers with the index itself, in a top byte of its own, so the result shows both
    // which index was asked for and that the answer is cut to its low three bytes.
    const SystemColorResolver resolver = [](std::uint32_t index) { return 0xAB000000u | index; };
    struct Case {
        Color value;
        bool reference;
        Color resolved;
    };
    const Case cases[] = {
        {0x00C88064u, false, 0x00C88064u},           // red 100, green 128, blue 200
        {0x00000000u, false, 0x00000000u},
        {SystemColor(kColorWindow), true, 5},        // &H80000005
        {0x80000015u, true, 0x15},                   // COLOR_3DDKSHADOW
        {SystemColor(0x100 + kColorWindow), true, 0x105},  // the whole 24 bits are the index
        {0x80FFFFFFu, true, 0xFFFFFF},
        {0x81000005u, false, 0x000005},              // bit 31 alone makes no reference
        {0xFF123456u, false, 0x123456},
        {0xFFFFFFFFu, false, 0xFFFFFF},              // white, not "unset"
        {0x12C88064u, false, 0xC88064},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSystemColorReference(c.value), c.reference) << std::hex << c.value;
        EXPECT_EQ(ResolveColor(c.value, resolver), c.resolved) << std::hex << c.value;
    }
    EXPECT_EQ(Rgb(100, 128, 200), 0x00C88064u);
    EXPECT_EQ(SystemColor(0x01000005), SystemColor(5)) << "an index has 24 bits";
}

}  // namespace
}  // namespace pellarine
