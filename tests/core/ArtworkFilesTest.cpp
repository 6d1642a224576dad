// The shipped pictures as the program loads them: each bitmap at 96, 144 and 192 DPI, sized as
// Windows scales a length (MulDiv, rounded half up), and each icon with every size Windows asks for.
#include <gtest/gtest.h>

#include <algorithm>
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

std::uint32_t Be32(const Bytes& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(bytes[at]) << 24) | (static_cast<std::uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 8) | bytes[at + 3];
}

// A 96-DPI length at `dpi`, as MulDiv(length, dpi, 96) gives it for positive values.
int AtDpi(int length, int dpi) {
    return (length * dpi + 48) / 96;
}

TEST(ArtworkFiles, EachBitmapHasAPictureFor144And192DpiAtTheScaledSize) {
    struct Bitmap {
        const char* name;
        int width;
        int height;
    };
    const Bitmap bitmaps[] = {
        {"header_welcome", 397, 117}, {"header_urulang", 397, 117}, {"header_myst4lang", 397, 117},
        {"header_myst4journal", 397, 117}, {"welcome_hidden", 150, 186}, {"config_side", 164, 314},
    };
    struct Dpi {
        const char* suffix;
        int dpi;
    };
    const Dpi dpis[] = {{"", 96}, {"_144", 144}, {"_192", 192}};
    for (const Bitmap& bitmap : bitmaps) {
        for (const Dpi& dpi : dpis) {
            const std::string name = std::string(bitmap.name) + dpi.suffix + ".bmp";
            SCOPED_TRACE(name);
            const Bytes file = ReadArt(name);
            ASSERT_GE(file.size(), 54u);
            ASSERT_EQ(file[0], 'B');
            ASSERT_EQ(file[1], 'M');
            const int width = static_cast<int>(Le32(file, 18));
            const int height = static_cast<int>(Le32(file, 22));  // positive: rows bottom-up
            EXPECT_EQ(width, AtDpi(bitmap.width, dpi.dpi));
            EXPECT_EQ(height, AtDpi(bitmap.height, dpi.dpi));
            EXPECT_EQ(Le16(file, 28), 24u) << "bits per pixel";
            EXPECT_EQ(Le32(file, 30), 0u) << "uncompressed";
            const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
            EXPECT_GE(file.size(), Le32(file, 10) + stride * static_cast<std::size_t>(height)) << "every row present";
        }
    }
}

struct IconPicture {
    int size = 0;
    bool png = false;                     // a PNG of size x size pixels
    bool bitmapWithAlphaAndMask = false;  // BITMAPINFOHEADER of 32 bits, its BGRA rows and an AND mask
};

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The pictures an icon file's directory lists, in its order; a row that is not square or whose
// picture reaches past the file's end cuts the list short there.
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
        picture.png = std::equal(std::begin(kPngSignature), std::end(kPngSignature), file.begin() + offset) &&
                      Be32(file, offset + 16) == static_cast<std::uint32_t>(size) &&
                      Be32(file, offset + 20) == static_cast<std::uint32_t>(size);  // IHDR's width, height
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

// The icon lists exactly `sizes`, in that order; its 256-pixel picture is a PNG, every other a
// 32-bit bitmap with its mask.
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
