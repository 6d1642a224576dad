#pragma once
// Colour values, as the window tables and the progress bar store them. A value is one of two forms:
// a plain colour &H00BBGGRR (red in the low byte), or a reference to a system colour, &H80000000
// plus the platform's system colour index, which stands for whatever colour the platform gives
// that index right now. A value whose top byte is exactly &H80 is a reference (its index is the
// low 24 bits); every other value is a plain colour read from its low three bytes.
//
// A colour that may be left unset is a std::optional<Color>: no 32-bit value can mean "not set",
// since every one of them is a colour.

#include <cstdint>
#include <functional>

namespace pellarine {

using Color = std::uint32_t;

inline constexpr Color kSystemColorFlag = 0x80000000u;

constexpr Color SystemColor(std::uint32_t index) { return kSystemColorFlag | (index & 0x00FFFFFFu); }
constexpr Color Rgb(int red, int green, int blue) {
    return static_cast<Color>(red & 0xFF) | (static_cast<Color>(green & 0xFF) << 8) |
           (static_cast<Color>(blue & 0xFF) << 16);
}

constexpr bool IsSystemColorReference(Color color) { return (color & 0xFF000000u) == kSystemColorFlag; }
constexpr std::uint32_t SystemColorIndexOf(Color color) { return color & 0x00FFFFFFu; }

// System colour indices the program uses (the platform's own numbers).
enum SystemColorIndex : int {
    kColorDesktop = 1,
    kColorInactiveCaption = 3,
    kColorWindow = 5,
    kColorWindowText = 8,
    kColorHighlight = 13,
    kColorButtonFace = 15,
    kColorGrayText = 17,
    kColor3dDarkShadow = 21,
    kColor3dLight = 22,
    kColorInfoText = 23,
    kColorInfoBackground = 24,
};

// Gives the plain colour (&H00BBGGRR) that the platform currently shows for a system colour index.
using SystemColorResolver = std::function<Color(std::uint32_t index)>;

// The plain colour &H00BBGGRR a value stands for now: a reference through `resolveSystemColor`,
// any other value its low three bytes.
Color ResolveColor(Color color, const SystemColorResolver& resolveSystemColor);

}  // namespace pellarine
