#pragma once
// moduleProgressBarPro: a horizontal progress bar shaded like a tube, drawn on a picture box. An
// upper band fades from a top colour into a middle colour, a stripe is painted in the middle colour,
// and a lower band fades from the middle colour towards a bottom colour. There is one bar at a time:
// a ProgressBinding binds it to a surface while it lives and works the colour steps out once;
// ProgressDraw repaints it.

#include <cstdint>

#include "core/Color.h"

namespace pellarine {

struct RgbTriple {
    std::int16_t Red = 0;
    std::int16_t Green = 0;
    std::int16_t Blue = 0;
    bool operator==(const RgbTriple&) const = default;
};

// Packs a triple as Red + 256 * Green + 65536 * Blue.
constexpr Color PackRgb(RgbTriple c) {
    return static_cast<Color>(c.Red) | static_cast<Color>(c.Green) << 8 |
           static_cast<Color>(c.Blue) << 16;
}

// Splits a colour value into its components, a system colour reference resolved first
// (ResolveColor in core/Color.h).
RgbTriple SplitColor(Color color, const SystemColorResolver& resolveSystemColor);

// What the bar draws on, in the surface's own units (pixels for the installer window).
class ProgressSurface {
public:
    virtual ~ProgressSurface() = default;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual Color ResolveSystemColor(std::uint32_t index) const = 0;
    // Paints the whole surface in its background colour.
    virtual void Clear() = 0;
    // Row y from x1 up to, but not including, x2 (nothing when x2 <= x1).
    virtual void HorizontalLine(int x1, int y, int x2, Color color) = 0;
    // Every point with x1 <= x <= x2 and y1 <= y <= y2, border and inside in one colour (nothing
    // when x2 < x1 or y2 < y1).
    virtual void FilledBox(int x1, int y1, int x2, int y2, Color color) = 0;
};

// How a bar looks, in its surface's units: the three colours (system colour references allowed), the
// stripe's height and the margins left as background around the bar.
struct ProgressStyle {
    Color middleColor = 0;
    Color topColor = 0;
    Color bottomColor = 0;
    std::int16_t middleHeight = 0;
    std::int16_t marginLeft = 0;
    std::int16_t marginTop = 0;
    std::int16_t marginRight = 0;
    std::int16_t marginBottom = 0;
};

// The installer window's bar: the highlight in the middle, the inactive title bar's colour on top,
// black below, a 7-pixel stripe and no margins.
inline constexpr ProgressStyle kInstallerBarStyle{.middleColor = SystemColor(kColorHighlight),
                                                  .topColor = SystemColor(kColorInactiveCaption),
                                                  .bottomColor = 0,
                                                  .middleHeight = 7};

// The bar's state while a binding holds it.
struct ProgressBarState {
    ProgressSurface* Surface = nullptr;
    RgbTriple MiddleColor, TopColor, BottomColor;
    std::int16_t MiddleHeight = 0;
    std::int16_t MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    std::int16_t RowCount = 0;
    float TopStep[3] = {0, 0, 0};     // red, green, blue change per row of the upper band
    float BottomStep[3] = {0, 0, 0};  // likewise for the lower band
};

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);

// (height - middleHeight - marginTop - marginBottom), rounded half to even, divided by 2 truncating.
std::int16_t ComputeRowCount(double scaleHeight, int middleHeight, int marginTop, int marginBottom);

// Right edge (exclusive) of the filled part for a fraction from 0 to 1.
std::int16_t ComputeFilledRight(const ProgressBarState& state, double scaleWidth, float fraction);

// Colour of row i (0 = top) of the upper and lower bands.
RgbTriple UpperBandColor(const ProgressBarState& state, int row);
RgbTriple LowerBandColor(const ProgressBarState& state, int row);

// Binds the bar to `surface` for as long as it lives, and works the colour steps out; system colours
// are resolved here, through the surface. Draws nothing. A newer binding takes the bar over; the bar
// is unbound when the binding that holds it goes, so it never draws on a surface that is gone.
class ProgressBinding {
public:
    ProgressBinding(ProgressSurface& surface, const ProgressStyle& style);
    ~ProgressBinding();
    ProgressBinding(const ProgressBinding&) = delete;
    ProgressBinding& operator=(const ProgressBinding&) = delete;

private:
    const ProgressSurface& surface_;
};

// Repaints the whole bar for `fraction` (0 empty, 1 full), then lets pending window events run.
// Does nothing while no binding holds the bar.
void ProgressDraw(float fraction);

// The bar's current state, for tests.
const ProgressBarState& CurrentProgressBar();

}  // namespace pellarine
