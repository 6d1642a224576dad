/*
 * Converts between Windows-1252 bytes and wide text one unit at a time, so neither direction
 * changes the length. Bytes outside 0x80 to 0x9F equal their character's value; both directions
 * use one table for the rest, indexed when decoding and searched when encoding.
 */
#include <array>

#include "core/CodePage.h"

namespace pellarine {
namespace {

// 0x80..0x9F of Windows-1252. The five bytes the code page leaves undefined map to the C1 control
// of the same value, as the Windows converter does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

class Windows1252CodePage final : public CodePage {
public:
    std::wstring Decode(std::string_view bytes) const override {
        std::wstring text;
        text.reserve(bytes.size());
        // The unsigned type matters: as a negative char, a byte from 0x80 up would miss the range
        // test and widen to a wrong character.
        for (unsigned char byte : bytes) {
            text.push_back(byte >= 0x80 && byte <= 0x9F ? static_cast<wchar_t>(kHighControls[byte - 0x80])
                                                        : static_cast<wchar_t>(byte));
        }
        return text;
    }

    std::string Encode(std::wstring_view text) const override {
        std::string bytes;
        bytes.reserve(text.size());
        for (wchar_t ch : text) bytes.push_back(static_cast<char>(EncodeOne(static_cast<char32_t>(ch))));
        return bytes;
    }

private:
    // The euro sign 0x20AC sits at table index 0 and becomes byte 0x80. Character 0x0080 is not in
    // the table and becomes '?', while 0x0081 maps to itself.
    static unsigned char EncodeOne(char32_t ch) {
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<unsigned char>(ch);
        for (std::size_t i = 0; i < kHighControls.size(); ++i) {
            if (kHighControls[i] == ch) return static_cast<unsigned char>(0x80 + i);
        }
        return '?';
    }
};

}  // namespace

const CodePage& Windows1252() {
    static const Windows1252CodePage codePage;
    return codePage;
}

}  // namespace pellarine
