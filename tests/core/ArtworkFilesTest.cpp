// The shipped pictures as the program loads them: each icon with every size Windows asks for.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Languages.h"
#include "host/HostFileSystem.h"
#include "support/SourceFiles.h"

namespace pellarine {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadArt(const std::string& name) {
    std::ifstream in(host::ToHostPath(testing::SourcePath("resources/art/" + name)), std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le16(const Bytes& bytes, std::size_t at) {
    return bytes[at] | (static_cast<std::uint32_t>(bytes[at + 1]) << 8);
}

std::uint32_t Le32(const Bytes& bytes, std::size_t at) {
    return Le16(bytes, at) | (Le16(bytes, at + 2) << 16);
}

struct IconPicture {
    int size = 0;
    bool png = false;
    bool bitmapWithAlphaAndMask = false;  // BITMAPINFOHEADER of 32 bits, its BGRA rows and an AND mask
};

// The pictures an icon file's directory lists, in its order; a picture reaching past the file's end
// makes the list stop short.
std::vector<IconPicture> IconPictures(const Bytes& file) {
    std::vector<IconPicture> pictures;
    if (file.size() < 6 || Le16(file, 0) != 0 || Le16(file, 2) != 1) return pictures;
    const std::size_t count = Le16(file, 4);
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= file.size(); ++i) {
        const std::size_t row = 6 + 16 * i;
        const int size = file[row] == 0 ? 256 : file[row];
        const std::size_t length = Le32(file, row + 8);
        const std::size_t offset = Le32(file, row + 12);
        if (file[row + 1] != file[row] || offset + length > file.size() || length < 40) break;
        IconPicture picture{size};
        picture.png = file[offset] == 0x89 && file[offset + 1] == 'P' && file[offset + 2] == 'N' && file[offset + 3] == 'G';
        const std::size_t maskStride = (static_cast<std::size_t>(size) + 31) / 32 * 4;
        const std::size_t pixels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
        picture.bitmapWithAlphaAndMask = !picture.png && Le32(file, offset) == 40 &&
                                         static_cast<int>(Le32(file, offset + 4)) == size &&
                                         static_cast<int>(Le32(file, offset + 8)) == 2 * size &&
                                         Le16(file, offset + 14) == 32 &&
                                         length == 40 + pixels * 4 + maskStride * static_cast<std::size_t>(size);
        pictures.push_back(picture);
    }
    return pictures;
}

// Sizes listed, and whether the PNG pictures are exactly those of 256 pixels and all others
// 32-bit bitmaps with their mask.
void ExpectIconSizes(const std::string& name, const std::vector<int>& sizes) {
    SCOPED_TRACE(name);
    const std::vector<IconPicture> pictures = IconPictures(ReadArt(name));
    std::vector<int> listed;
    for (const IconPicture& picture : pictures) {
        listed.push_back(picture.size);
        SCOPED_TRACE(picture.size);
        EXPECT_EQ(picture.png, picture.size == 256);
        EXPECT_EQ(picture.bitmapWithAlphaAndMask, picture.size < 256);
    }
    EXPECT_EQ(listed, sizes);
}

TEST(ArtworkFiles, TheProgramAndInstallerIconsHoldEverySizeFrom16To256) {
    for (const char* name : {"pellarine.ico", "config.ico"}) {
        ExpectIconSizes(name, {16, 20, 24, 32, 40, 48, 64, 256});
    }
}

TEST(ArtworkFiles, EachFlagHoldsEverySizeFrom16To64) {
    for (const MystLanguage& language : kMystLanguages) {
        ExpectIconSizes("flag_" + std::string(language.flag.begin(), language.flag.end()) + ".ico",
                        {16, 20, 24, 32, 40, 48, 64});
    }
}

}  // namespace
}  // namespace pellarine
