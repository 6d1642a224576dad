#pragma once
// One entry of LanguageCodes: "de.german" holds the short code "de" (Uru's form, its first two
// characters) and the long name "german" (the Myst IV folder and registry form, from its fourth
// character on). The only place that takes such a text apart.

#include <string>
#include <string_view>

namespace pellarine {

// Which of the two forms a language value takes.
enum class LanguageForm { ShortCode, LongName };

class LanguageCode {
public:
    LanguageCode() = default;
    LanguageCode(std::wstring_view text) : text_(text) {}
    LanguageCode(const wchar_t* text) : text_(text) {}

    // Both forms are empty while the entry is not a whole code (not filled yet).
    std::wstring ShortCode() const { return IsWhole() ? text_.substr(0, 2) : std::wstring(); }
    std::wstring LongName() const { return IsWhole() ? text_.substr(3) : std::wstring(); }
    std::wstring In(LanguageForm form) const { return form == LanguageForm::ShortCode ? ShortCode() : LongName(); }

    const std::wstring& Text() const { return text_; }
    bool empty() const { return text_.empty(); }
    bool operator==(std::wstring_view text) const { return text_ == text; }
    bool operator==(const wchar_t* text) const { return text_ == text; }
    bool operator==(const LanguageCode& other) const { return text_ == other.text_; }

private:
    bool IsWhole() const { return text_.size() >= 4; }
    std::wstring text_;
};

}  // namespace pellarine
