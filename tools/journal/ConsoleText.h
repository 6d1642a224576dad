#pragma once
// Text to and from the console of the command-line tools, and the English language file built in.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace pellarine {

// UTF-8 (as arguments arrive on Linux) to program text; nothing when the bytes are not valid UTF-8
// (a stray or missing continuation byte, an overlong form, a surrogate, a code point past U+10FFFF).
std::optional<std::wstring> WideFromUtf8(std::string_view text);

// Program text as UTF-8.
std::string Utf8FromWide(const std::wstring& text);

// Bytes for a message: printable ASCII as it is, every other byte (and the backslash) as \xHH.
std::wstring EscapedBytes(std::string_view bytes);

// Writes text to a console stream: wide console output on Windows, UTF-8 elsewhere.
void WriteConsoleText(std::FILE* stream, const std::wstring& text);

// The bytes of the English Language.ini, for when none lies beside the program.
std::string_view EnglishLanguageFile();

}  // namespace pellarine
