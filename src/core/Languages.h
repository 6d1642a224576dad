#pragma once
// The Myst IV languages as the program knows them: one row each, from core/MystLanguages.def (which
// the flag pictures of resources/artwork.rc are made from too). Every language array of the program
// (LanguageCodes, InstalledLanguages, the option rows, the check boxes, the flags) follows its order.

#include <array>
#include <cstddef>
#include <string_view>

namespace pellarine {

struct MystLanguage {
    int index = 0;
    std::wstring_view code;     // "de.german": Uru's short code, '.', the long name (a LanguageCode)
    const wchar_t* folder;      // "german": the language's folder ("xgerman" disabled), Product_Language's value
    std::wstring_view textKey;  // "common_lang_german": its name in Language.ini
    std::wstring_view flag;     // "de": its flag picture, resource IDI_FLAG_FIRST + index
    bool uru = false;           // Uru has the language too
};

// clang-format off
inline constexpr auto kMystLanguages = std::to_array<MystLanguage>({
#define PELLARINE_MYST_LANGUAGE(index, code, name, key, uru) \
    {index, L"" #code "." #name, L"" #name, L"" #key, L"" #code, uru},
#include "core/MystLanguages.def"
#undef PELLARINE_MYST_LANGUAGE
});
// clang-format on

inline constexpr std::size_t kLanguageCount = kMystLanguages.size();

// Uru's languages: the first rows, so that Uru's option k is language k.
inline constexpr std::size_t kUruLanguageCount = [] {
    std::size_t count = 0;
    while (count < kLanguageCount && kMystLanguages[count].uru) ++count;
    return count;
}();

// The two game files of each language folder, in the order a removal moves them.
inline constexpr const wchar_t* kLanguageFiles[] = {L"data.m4b", L"sound.m4b"};

namespace languages_detail {
constexpr bool RowsAreInIndexOrder() {
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (kMystLanguages[i].index != static_cast<int>(i)) return false;
    return true;
}
constexpr bool UruRowsComeFirst() {
    for (std::size_t i = kUruLanguageCount; i < kLanguageCount; ++i)
        if (kMystLanguages[i].uru) return false;
    return true;
}
constexpr bool NamesAreDistinct() {
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        for (std::size_t j = i + 1; j < kLanguageCount; ++j)
            if (kMystLanguages[i].flag == kMystLanguages[j].flag ||
                std::wstring_view(kMystLanguages[i].folder) == kMystLanguages[j].folder ||
                kMystLanguages[i].textKey == kMystLanguages[j].textKey)
                return false;
    return true;
}
constexpr bool ShortCodesHaveTwoLetters() {
    for (const MystLanguage& language : kMystLanguages)
        if (language.flag.size() != 2 || language.code.substr(2, 1) != L".") return false;
    return true;
}
}  // namespace languages_detail

static_assert(kLanguageCount > 0);
static_assert(languages_detail::RowsAreInIndexOrder(), "MystLanguages.def: each row's index is its place");
static_assert(languages_detail::UruRowsComeFirst(), "MystLanguages.def: Uru's languages are the first rows");
static_assert(languages_detail::NamesAreDistinct(), "MystLanguages.def: each short code and long name once");
static_assert(languages_detail::ShortCodesHaveTwoLetters(), "MystLanguages.def: a short code has two letters");

}  // namespace pellarine
