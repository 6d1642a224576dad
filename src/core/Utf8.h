#pragma once
// UTF-8 to and from the program's text (UTF-16 on Windows, UTF-32 elsewhere): the one codec of the
// journal book, the host's paths and the command-line tool.

#include <optional>
#include <string>
#include <string_view>

namespace pellarine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One code point as UTF-8; a surrogate or a value past U+10FFFF is written as U+FFFD.
void AppendUtf8(char32_t codePoint, std::string& out);

// Program text as UTF-8: a surrogate pair is joined into its code point, and a surrogate without
// its partner becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// What decoding does with bytes that are not UTF-8 (a stray or missing continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF).
enum class InvalidUtf8 {
    Refuse,   // the whole text is refused
    Replace,  // each byte that starts no well-formed sequence becomes U+FFFD
};

// The code points of UTF-8 bytes; nothing when refused.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes, InvalidUtf8 invalid);

// UTF-8 (as arguments arrive on Linux) to program text; nothing when the bytes are not valid UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view bytes);

// UTF-8 to program text, each ill-formed byte as U+FFFD (names on a disk that need not be UTF-8).
std::wstring WideFromUtf8Replacing(std::string_view bytes);

}  // namespace pellarine
