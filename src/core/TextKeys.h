#pragma once
// Every key the program looks up in Language.ini, as constants made from the rows of
// core/TextKeys.def. The code names a key only through these constants; the test of the shipped
// language files holds every file to exactly the keys of AllTextKeys(), and finds any key written
// anywhere else in the sources.
//
// Players have made language files from the original key table (KeyTableKeys()): a key of it that
// their file lacks shows the missing-text marker, as it always did. Every key added since
// (AddedKeys()) falls back to the English text built into the program (GetText), so such a file
// keeps working; README.md lists the added keys for translators.

#include <string_view>
#include <vector>

namespace pellarine::text {

// A keyed message box: the title ("/t") and the pieces of its text ("/s", or "/s1", "/s2" and
// "/s3", which a message joins or chooses between as its caller says).
struct Message {
    std::wstring_view title;
    std::wstring_view text;        // "/s" or "/s1"
    std::wstring_view text2 = {};  // "/s2"
    std::wstring_view text3 = {};  // "/s3"
};

namespace detail {
// A message of core/TextKeys.def from the keys its row stands for: the title and "/s", or the
// title and "/s1", "/s2" (and "/s3").
constexpr Message MessageOfPieces(int pieces, std::wstring_view title, std::wstring_view s, std::wstring_view s1,
                                  std::wstring_view s2, std::wstring_view s3) {
    if (pieces == 1) return {title, s};
    return {title, s1, s2, pieces == 3 ? s3 : std::wstring_view{}};
}
}  // namespace detail

// clang-format off
#define PELLARINE_TEXT_KEY(name, key, since) inline constexpr std::wstring_view name = L"" key;
#define PELLARINE_TEXT_MESSAGE(name, key, pieces, since)                                             \
    static_assert((pieces) >= 1 && (pieces) <= 3, #name ": a message has 1, 2 or 3 pieces");        \
    inline constexpr Message name = detail::MessageOfPieces(pieces, L"" key "/t", L"" key "/s",      \
                                                            L"" key "/s1", L"" key "/s2", L"" key "/s3");
#include "core/TextKeys.def"
#undef PELLARINE_TEXT_MESSAGE
#undef PELLARINE_TEXT_KEY
// clang-format on

// Every key the program asks for, each once: the rows of core/TextKeys.def in their order (every
// piece of every message), then the languages' names.
std::vector<std::wstring_view> AllTextKeys();

// The keys of the original key table, which players' language files are written to.
std::vector<std::wstring_view> KeyTableKeys();
// The keys of AllTextKeys() beyond that table, in its order: each falls back to English.
std::vector<std::wstring_view> AddedKeys();
bool IsAddedKey(std::wstring_view key);

}  // namespace pellarine::text
