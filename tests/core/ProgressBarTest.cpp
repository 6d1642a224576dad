#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/ProgressBar.h"
#include "core/Services.h"

namespace pellarine {
namespace {

constexpr Color kBackground = 0x00ABCDEF;
constexpr Color Rgb(int r, int g, int b) { return PackRgb(RgbTriple{std::int16_t(r), std::int16_t(g), std::int16_t(b)}); }

// A surface of pixels that follows the drawing rules: a line leaves out its end point, a box holds
// both corners. Places outside the surface are clipped.
class RasterSurface : public ProgressSurface {
public:
    RasterSurface(int width, int height) : width_(width), height_(height), pixels_(width * height, 0) {}

    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    Color ResolveSystemColor(std::uint32_t index) const override {
        switch (index) {
            case 3: return inactiveCaption;
            case 13: return highlight;
            default: return Rgb(1, 2, 3);
        }
    }
    void Clear() override { pixels_.assign(pixels_.size(), kBackground); ++clears; }
    void HorizontalLine(int x1, int y, int x2, Color color) override {
        for (int x = x1; x < x2; ++x) Set(x, y, color);
    }
    void FilledBox(int x1, int y1, int x2, int y2, Color color) override {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) Set(x, y, color);
    }
    Color At(int x, int y) const { return pixels_[y * width_ + x]; }

    Color inactiveCaption = Rgb(191, 205, 219);
    Color highlight = Rgb(0, 120, 215);
    int clears = 0;

private:
    void Set(int x, int y, Color color) {
        if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels_[y * width_ + x] = color;
    }
    int width_, height_;
    std::vector<Color> pixels_;
};

class CountingPump : public EventPump {
public:
    void ProcessPendingEvents() override { ++calls; }
    int calls = 0;
};

// The services' event pump, a counting one while it lives: drawing processes pending events.
class ScopedPump {
public:
    ScopedPump() : saved_(CurrentServices().events) { CurrentServices().events = &pump; }
    ~ScopedPump() { CurrentServices().events = saved_; }
    CountingPump pump;

private:
    EventPump* saved_;
};



TEST(SplitColor, SplitsPlainColoursAndResolvesSystemReferences) {
    const SystemColorResolver resolver = [](std::uint32_t index) { return index == 13 ? 0x00D77800u : 0x00010203u; };
    struct Case { Color color; RgbTriple expected; };
    const Case cases[] = {
        {0x00000000, {0, 0, 0}},
        {0x00C88064, {100, 128, 200}},     // red 100, green 128, blue 200
        {0x8000000D, {0, 120, 215}},       // system colour 13 through the resolver
        {0x12C88064, {100, 128, 200}},     // any other top byte is ignored
        {0xFFFFFFFF, {255, 255, 255}},
        {0x81000000, {0, 0, 0}},           // top byte &H81 is no system reference
    };
    for (const Case& c : cases) EXPECT_EQ(SplitColor(c.color, resolver), c.expected) << std::hex << c.color;
}

TEST(ProgressBarArithmetic, RowCountRoundsHalvesToEvenThenTruncates) {
    struct Case { double height; int middle, top, bottom; int expected; };
    const Case cases[] = {
        {17, 7, 0, 0, 5},    // the installer's bar
        {18, 7, 0, 0, 5},    // odd height left: the bottom row stays background
        {16.5, 7, 0, 0, 5},  // 9.5 rounds to 10
        {18.5, 7, 0, 0, 6},  // 11.5 rounds to 12
        {17.5, 7, 0, 0, 5},  // 10.5 rounds to 10
        {20, 4, 2, 3, 5},
        {10, 7, 0, 0, 1},
        {8, 7, 0, 0, 0},     // 1 / 2 truncates to 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeRowCount(c.height, c.middle, c.top, c.bottom), c.expected) << c.height;
}

TEST(ProgressBarArithmetic, WorkedExampleGivesItsStepsAndRowColours) {
    RasterSurface surface(100, 15);  // 15 - 7 = 8 rows for the bands: RowCount 4
    const ProgressBinding bar(surface, {.middleColor = Rgb(0, 90, 200), .topColor = Rgb(100, 100, 255),
                                        .bottomColor = Rgb(0, 0, 0), .middleHeight = 7});
    const ProgressBarState& s = CurrentProgressBar();
    ASSERT_EQ(s.RowCount, 4);
    EXPECT_FLOAT_EQ(s.TopStep[0], -25.0f);
    EXPECT_FLOAT_EQ(s.TopStep[1], -2.5f);
    EXPECT_FLOAT_EQ(s.TopStep[2], -13.75f);
    EXPECT_FLOAT_EQ(s.BottomStep[0], 0.0f);
    EXPECT_FLOAT_EQ(s.BottomStep[1], 22.5f);
    EXPECT_FLOAT_EQ(s.BottomStep[2], 50.0f);
    const RgbTriple upper[] = {{75, 98, 241}, {50, 95, 228}, {25, 92, 214}, {0, 90, 200}};
    const RgbTriple lower[] = {{0, 90, 200}, {0, 68, 150}, {0, 45, 100}, {0, 22, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(UpperBandColor(s, i), upper[i]) << "upper row " << i;
        EXPECT_EQ(LowerBandColor(s, i), lower[i]) << "lower row " << i;
    }
}

TEST(ProgressBarArithmetic, FilledRightRoundsTheSingleProductHalvesToEven) {
    ProgressBarState s;
    EXPECT_EQ(ComputeFilledRight(s, 341, 0.5f), 170);  // 170.5
    EXPECT_EQ(ComputeFilledRight(s, 341, 1.0f), 341);
    EXPECT_EQ(ComputeFilledRight(s, 341, 0.0f), 0);
    EXPECT_EQ(ComputeFilledRight(s, 3, 0.5f), 2);      // 1.5
    s.MarginLeft = 10;
    s.MarginRight = 20;
    EXPECT_EQ(ComputeFilledRight(s, 341, 1.0f), 321);
    EXPECT_EQ(ComputeFilledRight(s, 341, 0.5f), 166);  // 155.5 -> 156, plus 10
    EXPECT_EQ(ComputeFilledRight(s, 341, 2.0f), 321);  // out of range: held at full
    EXPECT_EQ(ComputeFilledRight(s, 341, -1.0f), 10);
}

// Checks every pixel of the installer's 341 x 17 bar for one fraction.
void ExpectInstallerBar(const RasterSurface& surface, int filledRight) {
    const Color rows[17] = {
        Rgb(153, 188, 218), Rgb(115, 171, 217), Rgb(76, 154, 217), Rgb(38, 137, 216), Rgb(0, 120, 215),  // upper band
        Rgb(0, 120, 215), Rgb(0, 120, 215), Rgb(0, 120, 215), Rgb(0, 120, 215), Rgb(0, 120, 215),
        Rgb(0, 120, 215), Rgb(0, 120, 215),                                                              // stripe, filled
        Rgb(0, 120, 215), Rgb(0, 96, 172), Rgb(0, 72, 129), Rgb(0, 48, 86), Rgb(0, 24, 43),              // lower band
    };
    int wrong = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 341; ++x) {
            const Color expected = x < filledRight ? rows[y] : kBackground;
            if (surface.At(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << surface.At(x, y) << " instead of " << expected;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(ProgressDraw, PaintsTheInstallerBarPixelByPixel) {
    ScopedPump events;
    RasterSurface surface(341, 17);
    const ProgressBinding bar(surface, kInstallerBarStyle);
    ASSERT_EQ(CurrentProgressBar().RowCount, 5);
    for (const auto& [fraction, right] : {std::pair{0.5f, 170}, {1.0f, 341}, {1.0f / 3, 114}, {0.0f, 0}}) {
        ProgressDraw(fraction);
        ExpectInstallerBar(surface, right);
    }
}

TEST(ProgressDraw, KeepsTheMarginsAndTheOddRowAsBackground) {
    ScopedPump events;
    RasterSurface surface(50, 24);
    // 24 - 7 - 3 - 3 = 11 rows left for the bands: RowCount 5, the last row before the bottom margin unpainted.
    const ProgressBinding bar(surface, {.middleColor = Rgb(0, 0, 255), .topColor = Rgb(255, 255, 255),
                                        .bottomColor = Rgb(0, 0, 0), .middleHeight = 7,
                                        .marginLeft = 4, .marginTop = 3, .marginRight = 6, .marginBottom = 3});
    ProgressDraw(1.0f);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool inside = x >= 4 && x <= 50 - 6 - 1 && y >= 3 && y < 3 + 5 + 7 + 5;
            EXPECT_EQ(surface.At(x, y) != kBackground, inside) << x << "," << y;
        }
    EXPECT_EQ(surface.At(4, 3), Rgb(204, 204, 255));  // one step away from the top colour
    EXPECT_EQ(surface.At(4, 7), Rgb(0, 0, 255));      // the row next to the stripe
    EXPECT_EQ(surface.At(43, 19), Rgb(0, 0, 51));     // one step away from black
}

TEST(ProgressDraw, ResolvesSystemColoursOnceAtInit) {
    ScopedPump events;
    RasterSurface surface(341, 17);
    const ProgressBinding bar(surface, kInstallerBarStyle);
    surface.highlight = Rgb(255, 0, 0);  // the colour scheme changes after the bar was set up
    ProgressDraw(1.0f);
    EXPECT_EQ(surface.At(0, 8), Rgb(0, 120, 215));
    const ProgressBinding again(surface, kInstallerBarStyle);
    ProgressDraw(1.0f);
    EXPECT_EQ(surface.At(0, 8), Rgb(255, 0, 0));
}

TEST(ProgressDraw, ClearsAndLetsPendingEventsRunEveryTime) {
    ScopedPump events;
    const CountingPump& pump = events.pump;
    RasterSurface surface(341, 17);
    const ProgressBinding bar(surface, kInstallerBarStyle);
    EXPECT_EQ(pump.calls, 0);  // set-up draws nothing
    EXPECT_EQ(surface.clears, 0);
    ProgressDraw(1.0f);
    ProgressDraw(0.0f);  // nothing filled: background only, not a one-column sliver
    EXPECT_EQ(pump.calls, 2);
    EXPECT_EQ(surface.clears, 2);
    for (int y = 0; y < 17; ++y) EXPECT_EQ(surface.At(0, y), kBackground);
}

TEST(ProgressDraw, ABarTooLowForItsBandsDrawsOnlyTheStripe) {
    ScopedPump events;
    RasterSurface surface(20, 8);  // 8 - 7 leaves one row: RowCount 0
    const ProgressBinding bar(surface, {.middleColor = Rgb(9, 9, 9), .topColor = Rgb(255, 255, 255), .middleHeight = 7});
    ProgressDraw(1.0f);
    for (int y = 0; y < 7; ++y) EXPECT_EQ(surface.At(19, y), Rgb(9, 9, 9)) << y;
    EXPECT_EQ(surface.At(19, 7), kBackground);
}


// The bar follows the newest binding; an older one going leaves it alone, and once the binding that
// holds it goes, the bar draws nowhere (its surface may be gone too).
TEST(ProgressBinding, TheBarDrawsOnlyOnTheSurfaceOfTheBindingThatHoldsIt) {
    ScopedPump events;
    RasterSurface first(20, 17), second(20, 17);
    std::optional<ProgressBinding> older(std::in_place, first, kInstallerBarStyle);
    std::optional<ProgressBinding> newer(std::in_place, second, kInstallerBarStyle);
    ProgressDraw(1.0f);
    EXPECT_EQ(first.clears, 0);
    EXPECT_EQ(second.clears, 1);
    older.reset();
    ProgressDraw(1.0f);
    EXPECT_EQ(second.clears, 2);
    newer.reset();
    EXPECT_EQ(CurrentProgressBar().Surface, nullptr);
    ProgressDraw(1.0f);
    EXPECT_EQ(first.clears + second.clears, 2);
}

}  // namespace
}  // namespace pellarine
