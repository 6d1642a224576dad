/*
 * Draws a progress bar as a middle stripe between two colour gradients. A ProgressBinding works
 * out the geometry and colour steps once and puts them in the one shared state; each ProgressDraw
 * then only scales the width and paints from that state. Drawing therefore needs a living binding,
 * and a later binding takes the bar over from an earlier one.
 */
#include "core/ProgressBar.h"

#include <cmath>

#include "core/Services.h"

namespace pellarine {
namespace {

// A null Surface means that no bar is bound.
ProgressBarState g_bar;

// The clamp catches a sum of float steps that lands just outside a colour byte.
std::int16_t ComponentOf(double value) {
    const double rounded = RoundHalfEven(value);
    if (rounded < 0) return 0;
    if (rounded > 255) return 255;
    return static_cast<std::int16_t>(rounded);
}

// The step is negative when the middle is darker than the outer colour. rowCount must not be 0,
// which the constructor sees to.
float StepOf(int middle, int outer, int rowCount) {
    return static_cast<float>(static_cast<double>(middle - outer) / static_cast<double>(rowCount));
}

}  // namespace

// A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
double RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest > 0.5) return below + 1;
    if (rest < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// Red is the lowest byte: 0xFF8040 splits into red 0x40, green 0x80 and blue 0xFF. System colours
// are resolved first, since their value holds no components.
RgbTriple SplitColor(Color color, const SystemColorResolver& resolveSystemColor) {
    color = ResolveColor(color, resolveSystemColor);
    return RgbTriple{static_cast<std::int16_t>(color & 0xFF), static_cast<std::int16_t>((color & 0xFF00) / 256),
                     static_cast<std::int16_t>((color & 0xFF0000) / 65536)};
}

// Rows of one band, half of what the stripe and margins leave: height 30, stripe 10 and margins 1
// and 2 leave 17, so 8 rows each and one spare row at the bottom. The result is negative when the
// surface is much too low.
std::int16_t ComputeRowCount(double scaleHeight, int middleHeight, int marginTop, int marginBottom) {
    const double left = RoundHalfEven(scaleHeight - middleHeight - marginTop - marginBottom);
    return static_cast<std::int16_t>(static_cast<long>(left) / 2);
}

// The column where the filled part ends: width 204 with side margins of 2 at fraction 0.5 gives
// 100 + 2 = 102. At 0 it equals the left margin, which ProgressDraw takes as nothing to paint.
std::int16_t ComputeFilledRight(const ProgressBarState& state, double scaleWidth, float fraction) {
    // A fraction outside 0..1 (or not a number) would push the places out of the surface.
    if (!(fraction > 0.0f)) fraction = 0.0f;
    if (fraction > 1.0f) fraction = 1.0f;
    const float width = static_cast<float>(scaleWidth - state.MarginLeft - state.MarginRight);
    const float filled = width * fraction;
    return static_cast<std::int16_t>(RoundHalfEven(filled) + state.MarginLeft);
}

// The first row is already one step away from the outer colour and the last one reaches the middle
// colour: from 0 to 160 in 8 rows the step is 20, so row 0 gets 20 and row 7 gets 160.
RgbTriple UpperBandColor(const ProgressBarState& s, int row) {
    const double factor = row + 1;
    return RgbTriple{ComponentOf(factor * static_cast<double>(s.TopStep[0]) + s.TopColor.Red),
                     ComponentOf(factor * static_cast<double>(s.TopStep[1]) + s.TopColor.Green),
                     ComponentOf(factor * static_cast<double>(s.TopStep[2]) + s.TopColor.Blue)};
}

// The mirror image of the upper band: row 0, next to the stripe, has the middle colour, and the
// last row stays one step short of the bottom colour.
RgbTriple LowerBandColor(const ProgressBarState& s, int row) {
    const double factor = s.RowCount - row;
    return RgbTriple{ComponentOf(factor * static_cast<double>(s.BottomStep[0]) + s.BottomColor.Red),
                     ComponentOf(factor * static_cast<double>(s.BottomStep[1]) + s.BottomColor.Green),
                     ComponentOf(factor * static_cast<double>(s.BottomStep[2]) + s.BottomColor.Blue)};
}

ProgressBinding::ProgressBinding(ProgressSurface& surface, const ProgressStyle& style) : surface_(surface) {
    ProgressBarState s;
    s.Surface = &surface;
    s.MiddleHeight = style.middleHeight;
    s.MarginLeft = style.marginLeft;
    s.MarginTop = style.marginTop;
    s.MarginRight = style.marginRight;
    s.MarginBottom = style.marginBottom;
    const SystemColorResolver resolve = [&surface](std::uint32_t index) { return surface.ResolveSystemColor(index); };
    s.MiddleColor = SplitColor(style.middleColor, resolve);
    s.TopColor = SplitColor(style.topColor, resolve);
    s.BottomColor = SplitColor(style.bottomColor, resolve);
    s.RowCount = ComputeRowCount(surface.ScaleHeight(), style.middleHeight, style.marginTop, style.marginBottom);
    if (s.RowCount < 1) {
        // Too low for the bands: only the stripe is drawn, from the top margin down.
        s.RowCount = 0;
    } else {
        const RgbTriple& m = s.MiddleColor;
        s.TopStep[0] = StepOf(m.Red, s.TopColor.Red, s.RowCount);
        s.TopStep[1] = StepOf(m.Green, s.TopColor.Green, s.RowCount);
        s.TopStep[2] = StepOf(m.Blue, s.TopColor.Blue, s.RowCount);
        s.BottomStep[0] = StepOf(m.Red, s.BottomColor.Red, s.RowCount);
        s.BottomStep[1] = StepOf(m.Green, s.BottomColor.Green, s.RowCount);
        s.BottomStep[2] = StepOf(m.Blue, s.BottomColor.Blue, s.RowCount);
    }
    // Set only when complete, replacing whatever bar was bound before.
    g_bar = s;
}

ProgressBinding::~ProgressBinding() {
    // If a binding to another surface has taken over, its state must survive the end of this one.
    if (g_bar.Surface == &surface_) g_bar = ProgressBarState{};
}

void ProgressDraw(float fraction) {
    ProgressSurface* surface = g_bar.Surface;
    // Without a bound bar the pending events are not processed either.
    if (surface == nullptr) return;
    const ProgressBarState& s = g_bar;
    surface->Clear();
    const int left = s.MarginLeft;
    const int right = ComputeFilledRight(s, surface->ScaleWidth(), fraction);
    // With nothing filled yet the bar shows only its background: no sliver of the stripe.
    if (right > left) {
        for (int i = 0; i < s.RowCount; ++i)
            surface->HorizontalLine(left, s.MarginTop + i, right, PackRgb(UpperBandColor(s, i)));
        const int stripeTop = s.MarginTop + s.RowCount;
        // The box ends one row above the lower band, which starts at stripeTop + MiddleHeight.
        surface->FilledBox(left, stripeTop, right - 1, stripeTop + s.MiddleHeight - 1, PackRgb(s.MiddleColor));
        for (int i = 0; i < s.RowCount; ++i)
            surface->HorizontalLine(left, stripeTop + s.MiddleHeight + i, right, PackRgb(LowerBandColor(s, i)));
    }
    // This comes after the last use of s, because event handlers run inside the call and could
    // change the shared state.
    CurrentServices().events->ProcessPendingEvents();
}

const ProgressBarState& CurrentProgressBar() {
    return g_bar;
}

}  // namespace pellarine
