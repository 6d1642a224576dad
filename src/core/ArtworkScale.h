#pragma once
// The program's pictures are drawn three times: for 96, 144 and 192 dots per inch (1x, 1.5x, 2x).
// A window shows the smallest drawing made for its DPI or more, reduced where its DPI lies between
// two (120 DPI shows the 1.5x drawing reduced), and the 2x drawing above 192 DPI. The 1x drawing
// gives every picture's size in the layout; the others only make it sharper.
//
// The resource compiler reads this header too (artwork.rc): the drawing for 144 DPI is the
// resource numbered like the 1x one plus PELLARINE_ARTWORK_STEP, the one for 192 DPI plus twice it.

#define PELLARINE_ARTWORK_STEP 1000

#ifndef RC_INVOKED
#include <array>
#include <cstddef>

namespace pellarine {

inline constexpr std::array<int, 3> kArtworkDpis{96, 144, 192};
inline constexpr int kArtworkResourceStep = PELLARINE_ARTWORK_STEP;

// The place in kArtworkDpis of the drawing a window at `dpi` shows.
constexpr std::size_t ArtworkDrawingFor(int dpi) {
    for (std::size_t k = 0; k < kArtworkDpis.size(); ++k) {
        if (dpi <= kArtworkDpis[k]) return k;
    }
    return kArtworkDpis.size() - 1;
}

// The resource number of drawing `k` of the picture whose 1x drawing is `resourceId`.
constexpr int ArtworkResource(int resourceId, std::size_t k) {
    return resourceId + static_cast<int>(k) * kArtworkResourceStep;
}

}  // namespace pellarine
#endif
