#pragma once
// A language file whose every text is its own key, so that a window or a recorded message box shows
// which keys it used. By default it holds every key the program asks for (text::AllTextKeys()).

#include <string>
#include <string_view>
#include <vector>

#include "core/LanguageFile.h"
#include "core/TextKeys.h"

namespace pellarine::testing {

// How each text wraps its key: "key", "[key]" or "<key>".
struct KeyEcho {
    std::wstring_view before;
    std::wstring_view after;
};
inline constexpr KeyEcho kBareKeys{L"", L""};
inline constexpr KeyEcho kBracketedKeys{L"[", L"]"};
inline constexpr KeyEcho kAngledKeys{L"<", L">"};

// The bytes of Language.ini: a "key=text" line for each key, CR LF after each (keys and wrappers
// are ASCII).
inline std::string KeyEchoLanguageFile(KeyEcho echo, const std::vector<std::wstring_view>& keys = text::AllTextKeys()) {
    std::wstring lines;
    for (std::wstring_view key : keys) {
        lines.append(key).append(L"=").append(echo.before).append(key).append(echo.after).append(L"\r\n");
    }
    return std::string(lines.begin(), lines.end());
}

// Makes that file the program's language table, as loading it would.
inline void UseKeyEchoLanguage(KeyEcho echo, const std::vector<std::wstring_view>& keys = text::AllTextKeys()) {
    const std::string bytes = KeyEchoLanguageFile(echo, keys);
    UseLanguageTable(ParseLanguageFile(std::wstring(bytes.begin(), bytes.end())));
}

}  // namespace pellarine::testing
