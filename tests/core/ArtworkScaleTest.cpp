// Which drawing of a picture a window shows at its DPI.
#include <gtest/gtest.h>

#include "core/ArtworkScale.h"

namespace pellarine {
namespace {

TEST(ArtworkScale, AWindowShowsTheSmallestDrawingMadeForItsDpiOrMore) {
    struct Case {
        int dpi;
        std::size_t drawing;
    };
    const Case cases[] = {
        {72, 0}, {96, 0}, {97, 1}, {120, 1}, {144, 1}, {145, 2}, {168, 2}, {192, 2}, {288, 2}, {480, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(ArtworkDrawingFor(c.dpi), c.drawing) << c.dpi << " DPI";
    EXPECT_EQ(ArtworkResource(101, 0), 101);
    EXPECT_EQ(ArtworkResource(101, 2), 101 + 2 * kArtworkResourceStep);
}

}  // namespace
}  // namespace pellarine
