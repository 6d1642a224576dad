#pragma once
// The language file (Language.ini) and the lookup of user-interface texts by key.

#include <string>
#include <string_view>
#include <vector>

namespace pellarine {

struct LanguageEntry {
    std::wstring Key;
    std::wstring Text;
};

using LanguageTable = std::vector<LanguageEntry>;

inline constexpr std::wstring_view kMissingText = L"!LangError, String missing!";

// Replaces the escape sequences of a value ("<br>", "&equ;", "&lt;", "&gt;", "&div;", "&amp;", "<hs>").
std::wstring DecodeLanguageText(std::wstring_view text);

// Builds a table from the file's content, already decoded from its code page: one entry per CR LF line.
LanguageTable ParseLanguageFile(std::wstring_view content);

// Reads the file at `path` through the code page service and makes it the program's table.
void LoadLanguageFile(const std::wstring& path);

// The text of the first entry whose key equals `key` exactly, or "!LangError, String missing!".
std::wstring GetText(std::wstring_view key);

}  // namespace pellarine
