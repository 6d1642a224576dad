/*
 * Composes a savegame by appending to one byte string: the constructor lays down the header and
 * five length-prefixed regions, then Page calls add entries in order and End closes the journal.
 * JournalOffset works out where the constructor's part stops without building it, so the constants
 * of the two must change together.
 */
#include "support/SavegameBuilder.h"

#include "core/Utf8.h"

namespace pellarine {
namespace {

constexpr char kFiller = '\xA5';

}  // namespace

std::int64_t JournalOffset(const std::array<std::int32_t, 5>& lengths) {
    const std::int64_t o1 = 48 + 2 * std::int64_t{lengths[0]};
    // The region's own four-byte length field is counted in, so 4672 here matches 4668 filler
    // bytes in the constructor. All-zero lengths give 48, 4720, 4765 and 18610, and a result of
    // 18614.
    const std::int64_t o2 = o1 + lengths[1] + 4672;
    const std::int64_t o3 = o2 + lengths[2] + 45;
    const std::int64_t o4 = o3 + lengths[3] + 13845;
    return o4 + 4 + 12 * std::int64_t{lengths[4]};
}

SavegameBuilder::SavegameBuilder(const SavegameHeader& header) {
    bytes_ = header.magic;
    // Cut or padded to eight bytes, so that a magic of another length cannot shift what follows.
    bytes_.resize(8, '\0');
    Int32(header.version);
    const auto [a, b, c, d, e] = header.lengths;
    Int32(a);
    bytes_.append(2 * std::size_t(a) + 32, kFiller);
    Int32(b);
    bytes_.append(std::size_t(b) + 4668, kFiller);
    Int32(c);
    bytes_.append(std::size_t(c) + 41, kFiller);
    Int32(d);
    bytes_.append(std::size_t(d) + 13841, kFiller);
    Int32(e);
    bytes_.append(12 * std::size_t(e), kFiller);
}

// The text's length counts UTF-16 code units, the picture's counts bytes. With neither, the entry
// is the same six zero bytes that End writes.
SavegameBuilder& SavegameBuilder::Page(std::optional<std::u16string_view> text,
                                       std::optional<std::string_view> picture) {
    if (text) {
        Int32(static_cast<std::int32_t>(text->size()));
        Text(*text);
    } else {
        Int32(0);
    }
    if (picture) {
        Byte(1);
        Int32(static_cast<std::int32_t>(picture->size()));
        Bytes(*picture);
    } else {
        Byte(0);
    }
    return Byte(0);  // trailer
}

SavegameBuilder& SavegameBuilder::End() { return Int32(0).Byte(0).Byte(0); }

SavegameBuilder& SavegameBuilder::Int32(std::int32_t value) {
    // Unsigned, so that negative values shift cleanly: -2 becomes FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>((u >> shift) & 0xFF));
    return *this;
}

SavegameBuilder& SavegameBuilder::Byte(std::uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
}

SavegameBuilder& SavegameBuilder::Bytes(std::string_view bytes) {
    bytes_.append(bytes);
    return *this;
}

SavegameBuilder& SavegameBuilder::Text(std::u16string_view text) {
    for (char16_t unit : text) {
        bytes_.push_back(static_cast<char>(unit & 0xFF));
        bytes_.push_back(static_cast<char>(unit >> 8));
    }
    return *this;
}

std::u16string Utf16FromUtf8(std::string_view text) {
    const std::u32string codePoints = *DecodeUtf8(text, InvalidUtf8::Replace);
    std::u16string out;
    for (char32_t cp : codePoints) {
        if (cp >= 0x10000) {
            // For example, U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

}  // namespace pellarine
