/*
 * Checks and reads the fixed header at the front of the file, with its numbers put together low
 * byte first, and hands out the rest as a view into the caller's bytes, which must outlive it.
 */
#include "core/PlaceableMetafile.h"

namespace pellarine {
namespace {

std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

std::optional<PlaceableMetafileHeader> ReadPlaceableMetafileHeader(std::span<const std::uint8_t> file) {
    // The header, then at least the 18-byte metafile header that every metafile starts with.
    if (file.size() < kPlaceableHeaderSize + 18) return std::nullopt;
    const std::uint32_t key = Word(file, 0) | (static_cast<std::uint32_t>(Word(file, 2)) << 16);
    if (key != kPlaceableKey) return std::nullopt;
    PlaceableMetafileHeader header;
    // The box's corners are signed: the word 0xFFF6 is -10, so a box may begin left of or above
    // zero.
    header.left = static_cast<std::int16_t>(Word(file, 6));
    header.top = static_cast<std::int16_t>(Word(file, 8));
    header.right = static_cast<std::int16_t>(Word(file, 10));
    header.bottom = static_cast<std::int16_t>(Word(file, 12));
    header.unitsPerInch = Word(file, 14);
    // A box with swapped edges has a negative size and is turned down too.
    if (header.unitsPerInch == 0 || header.Width() <= 0 || header.Height() <= 0) return std::nullopt;
    return header;
}

std::span<const std::uint8_t> PlaceableMetafileRecords(std::span<const std::uint8_t> file) {
    return file.size() > kPlaceableHeaderSize ? file.subspan(kPlaceableHeaderSize) : std::span<const std::uint8_t>();
}

}  // namespace pellarine
