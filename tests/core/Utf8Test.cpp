#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Utf8.h"

namespace pellarine {
namespace {

// Escapes bytes for a failure message.
std::string Hex(std::string_view bytes) {
    std::string out;
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        out += {kHex[b >> 4], kHex[b & 0xF], ' '};
    }
    return out;
}

TEST(Utf8, WellFormedTextGoesBothWaysUnchanged) {
    struct Case { std::wstring text; std::string bytes; };
    const Case cases[] = {
        {L"", ""},
        {L"Myst IV", "Myst IV"},
        {L"R\u00E9v\u00E9lation", "R\xC3\xA9v\xC3\xA9lation"},          // two bytes
        {L"\u20AC \u041C\u0438\u0440", "\xE2\x82\xAC \xD0\x9C\xD0\xB8\xD1\x80"},  // three and two
        {L"\U0001D11E!", "\xF0\x9D\x84\x9E!"},                              // a pair on Windows, four bytes
        {std::wstring{L'\0', L'a'}, std::string{'\0', 'a'}},
        {L"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF",               // each length's first and last
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8FromWide(c.text), c.bytes) << Hex(c.bytes);
        EXPECT_EQ(WideFromUtf8(c.bytes), c.text) << Hex(c.bytes);
        EXPECT_EQ(WideFromUtf8Replacing(c.bytes), c.text) << Hex(c.bytes);
    }
}

TEST(Utf8, IllFormedBytesAreRefusedOrEachReplaced) {
    struct Case { std::string bytes; std::wstring replaced; };
    const Case cases[] = {
        {"\x80", L"\uFFFD"},                          // a continuation byte alone
        {"a\xC3", L"a\uFFFD"},                        // cut off at the end
        {"\xC3" "A", L"\uFFFD" L"A"},                 // missing continuation
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                // overlong, two bytes
        {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},      // overlong, three bytes
        {"\xF0\x80\x80\xAF", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong, four bytes
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},      // a surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // five bytes were never UTF-8
        {"ok\xFF\xC3\xA9", L"ok\uFFFD\u00E9"},        // the well-formed rest is kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideFromUtf8(c.bytes), std::nullopt) << Hex(c.bytes);
        EXPECT_EQ(DecodeUtf8(c.bytes, InvalidUtf8::Refuse), std::nullopt) << Hex(c.bytes);
        EXPECT_EQ(WideFromUtf8Replacing(c.bytes), c.replaced) << Hex(c.bytes);
    }
}

TEST(Utf8, ASurrogateWithoutItsPartnerIsWrittenAsTheReplacementCharacter) {
    const auto unit = [](unsigned value) { return static_cast<wchar_t>(value); };
    struct Case { std::wstring text; std::string bytes; };
    const Case cases[] = {
        {std::wstring{unit(0xD800), L'x'}, "\xEF\xBF\xBDx"},       // high, then no low
        {std::wstring{L'x', unit(0xDC00)}, "x\xEF\xBF\xBD"},       // low alone
        {std::wstring{unit(0xDBFF)}, "\xEF\xBF\xBD"},              // high at the end
        {std::wstring{unit(0xDC00), unit(0xD800)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // the wrong order
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8FromWide(c.text), c.bytes) << Hex(c.bytes);

    std::string out;
    for (const char32_t ch : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) AppendUtf8(ch, out);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace pellarine
