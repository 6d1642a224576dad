#include "core/Utf8.h"

namespace pellarine {
namespace {

bool IsSurrogate(char32_t ch) { return ch >= 0xD800 && ch <= 0xDFFF; }

// The sequence at `bytes[i]`: its code point and length, or nothing when it is not well formed.
struct Sequence {
    char32_t codePoint;
    std::size_t length;
};
std::optional<Sequence> SequenceAt(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Sequence length and the smallest code point it may carry (shorter forms are overlong).
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : (lead >> 4) == 0xE           ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || i + length > bytes.size()) return std::nullopt;
    char32_t ch = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        ch = ch << 6 | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < kSmallest[length] || ch > 0x10FFFF || IsSurrogate(ch)) return std::nullopt;
    return Sequence{ch, length};
}

void AppendWide(char32_t ch, std::wstring& out) {
    if (sizeof(wchar_t) == 2 && ch >= 0x10000) {
        out.push_back(static_cast<wchar_t>(0xD800 + ((ch - 0x10000) >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
    } else {
        out.push_back(static_cast<wchar_t>(ch));
    }
}

std::wstring WideFromCodePoints(const std::u32string& codePoints) {
    std::wstring out;
    out.reserve(codePoints.size());
    for (const char32_t ch : codePoints) AppendWide(ch, out);
    return out;
}

}  // namespace

void AppendUtf8(char32_t ch, std::string& out) {
    if (ch > 0x10FFFF || IsSurrogate(ch)) ch = kReplacementCharacter;
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

std::string Utf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto ch = static_cast<char32_t>(text[i]);
        if (sizeof(wchar_t) == 2 && ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<char32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ch = 0x10000 + ((ch - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(ch, out);
    }
    return out;
}

std::optional<std::u32string> DecodeUtf8(std::string_view bytes, InvalidUtf8 invalid) {
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::optional<Sequence> sequence = SequenceAt(bytes, i);
        if (sequence) {
            out.push_back(sequence->codePoint);
            i += sequence->length;
        } else if (invalid == InvalidUtf8::Replace) {
            out.push_back(kReplacementCharacter);
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::wstring> WideFromUtf8(std::string_view bytes) {
    const std::optional<std::u32string> codePoints = DecodeUtf8(bytes, InvalidUtf8::Refuse);
    if (!codePoints) return std::nullopt;
    return WideFromCodePoints(*codePoints);
}

std::wstring WideFromUtf8Replacing(std::string_view bytes) {
    return WideFromCodePoints(*DecodeUtf8(bytes, InvalidUtf8::Replace));
}

}  // namespace pellarine
