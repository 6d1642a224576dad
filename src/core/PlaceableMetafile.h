#pragma once
// The header of a placeable metafile (an Aldus placeable Windows metafile): 22 bytes in front of
// the metafile records that give the picture's box in the file's own units and how many of those
// make an inch, so the picture can be shown at its own size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pellarine {

inline constexpr std::size_t kPlaceableHeaderSize = 22;
inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;

struct PlaceableMetafileHeader {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    int unitsPerInch = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Reads the header of `file`. Nothing when the file is no placeable metafile: shorter than the
// header and one record, without the key, without units per inch, or with an empty box.
std::optional<PlaceableMetafileHeader> ReadPlaceableMetafileHeader(std::span<const std::uint8_t> file);

// The metafile records that follow the header.
std::span<const std::uint8_t> PlaceableMetafileRecords(std::span<const std::uint8_t> file);

}  // namespace pellarine
