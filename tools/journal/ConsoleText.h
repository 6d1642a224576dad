#pragma once
// Text to and from the console of the command-line tools, and the English language file built in.

#include <cstdio>
#include <string>
#include <string_view>

namespace pellarine {

// UTF-8 (as arguments arrive on Linux) to program text.
std::wstring WideFromUtf8(std::string_view text);

// Writes text to a console stream: wide console output on Windows, UTF-8 elsewhere.
void WriteConsoleText(std::FILE* stream, const std::wstring& text);

// The bytes of the English Language.ini, for when none lies beside the program.
std::string_view EnglishLanguageFile();

}  // namespace pellarine
