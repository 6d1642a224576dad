// The placeable metafile header: the shipped lettering, and headers that must all be refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/PlaceableMetafile.h"
#include "host/HostFileSystem.h"
#include "support/SourceFiles.h"

namespace pellarine {
namespace {

// A placeable metafile of the given box and units per inch, with an 18-byte metafile header.
std::vector<std::uint8_t> Placeable(int left, int top, int right, int bottom, int inch,
                                    std::uint32_t key = kPlaceableKey) {
    std::vector<std::uint8_t> bytes;
    const auto word = [&](int value) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    };
    word(static_cast<int>(key & 0xFFFF));
    word(static_cast<int>(key >> 16));
    word(0);  // handle
    for (int value : {left, top, right, bottom, inch}) word(value);
    word(0), word(0);  // reserved
    word(0);           // checksum
    bytes.resize(bytes.size() + 18, 0);
    return bytes;
}

TEST(PlaceableMetafile, TheShippedLetteringIs1530By495TwipsAndItsRecordsFollowTheHeader) {
    std::ifstream in(host::ToHostPath(testing::SourcePath("resources/art/shorah.wmf")), std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(file.size(), kPlaceableHeaderSize);
    const auto header = ReadPlaceableMetafileHeader(file);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->unitsPerInch, 1440);
    EXPECT_EQ(header->Width(), 1530);
    EXPECT_EQ(header->Height(), 495);
    const auto records = PlaceableMetafileRecords(file);
    EXPECT_EQ(records.size(), file.size() - kPlaceableHeaderSize);
    EXPECT_EQ(records.data(), file.data() + kPlaceableHeaderSize);
}

TEST(PlaceableMetafile, BoxesAreSignedAndMalformedHeadersAreRefused) {
    const auto offCentre = ReadPlaceableMetafileHeader(Placeable(-100, -20, 300, 80, 576));
    ASSERT_TRUE(offCentre.has_value());
    EXPECT_EQ(offCentre->Width(), 400);
    EXPECT_EQ(offCentre->Height(), 100);

    std::vector<std::uint8_t> tooShort = Placeable(0, 0, 10, 10, 1440);
    tooShort.pop_back();
    const std::vector<std::uint8_t> refused[] = {
        {},
        tooShort,                                     // no room for a metafile after the header
        Placeable(0, 0, 10, 10, 1440, 0x9AC6CDD6u),  // not the key
        Placeable(0, 0, 10, 10, 0),                   // no units per inch
        Placeable(0, 0, 0, 10, 1440),                 // empty box
        Placeable(10, 0, 5, 10, 1440),                // inverted box
        Placeable(0, 10, 10, 5, 1440),
    };
    for (const auto& bytes : refused) {
        EXPECT_FALSE(ReadPlaceableMetafileHeader(bytes).has_value()) << bytes.size() << " bytes";
    }
    EXPECT_TRUE(PlaceableMetafileRecords(std::vector<std::uint8_t>(5)).empty());
}

}  // namespace
}  // namespace pellarine
