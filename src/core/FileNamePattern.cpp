#include "core/FileNamePattern.h"

#include <algorithm>

#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/Services.h"
#include "core/TextKeys.h"

namespace pellarine {
namespace {

// Characters a file name must not hold, in the order they are looked up.
constexpr std::wstring_view kForbiddenCharacters = L"\\/:*?\"<>|";

// The widest a page number can be (2,147,483,647).
constexpr std::size_t kMaxNumberDigits = 10;

PatternParse Fail(PatternFailure failure) { return {{}, failure}; }

}  // namespace

PatternParse ParseFileNamePattern(std::wstring_view pattern) {
    if (pattern.size() > kMaxPatternLength) return Fail(PatternFailure::TooLong);

    const std::size_t open = pattern.find(L'<');
    if (open == std::wstring_view::npos) return Fail(PatternFailure::MissingPlaceholder);
    const std::size_t close = pattern.find(L'>', open);
    if (close == std::wstring_view::npos) return Fail(PatternFailure::MissingPlaceholder);

    const std::wstring_view digits = pattern.substr(open + 1, close - open - 1);
    for (wchar_t ch : digits) {
        if (ch < L'0' || ch > L'9') return Fail(PatternFailure::UndefinedValue);
    }

    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (i == open || i == close) continue;
        if (kForbiddenCharacters.find(pattern[i]) != std::wstring_view::npos) {
            return Fail(PatternFailure::InvalidCharacter);
        }
    }

    // The width, leading zeros ignored; anything wider than a file name can hold is refused before
    // it can overflow.
    std::size_t width = 0;
    for (wchar_t ch : digits) {
        width = width * 10 + static_cast<std::size_t>(ch - L'0');
        if (width > kMaxFileNameLength) return Fail(PatternFailure::TooLong);
    }

    PatternParse result;
    result.pattern.Prefix = std::wstring(pattern.substr(0, open));
    result.pattern.Suffix = std::wstring(pattern.substr(close + 1));
    result.pattern.NumberFormat = L"#" + std::wstring(width, L'0');
    const std::size_t longestName = result.pattern.Prefix.size() + std::max(width, kMaxNumberDigits) +
                                    result.pattern.Suffix.size();
    if (longestName > kMaxFileNameLength) return Fail(PatternFailure::TooLong);
    return result;
}

std::wstring RenderPageNumber(std::int32_t number, std::wstring_view numberFormat) {
    const std::size_t width = numberFormat.empty() ? 0 : numberFormat.size() - 1;
    // Page numbers start at 1; the magnitude keeps the digits sound for any value all the same.
    const std::int64_t magnitude = number < 0 ? -static_cast<std::int64_t>(number) : number;
    std::wstring digits = std::to_wstring(magnitude);
    if (digits.size() < width) digits.insert(0, width - digits.size(), L'0');
    return digits;
}

std::wstring PageFileName(const FileNamePattern& pattern, std::int32_t number) {
    return pattern.Prefix + RenderPageNumber(number, pattern.NumberFormat) + pattern.Suffix;
}

MessageKeys PatternFailureKeys(PatternFailure failure, PatternNumber number) {
    const text::Message* message = nullptr;
    switch (failure) {
        case PatternFailure::MissingPlaceholder: message = &text::kErrorMissingPlaceholder; break;
        case PatternFailure::UndefinedValue: message = &text::kErrorUndefinedValue; break;
        case PatternFailure::InvalidCharacter: message = &text::kErrorInvalidChar; break;
        case PatternFailure::TooLong: message = &text::kErrorPatternTooLong; break;
        case PatternFailure::None: return {};
    }
    return {std::wstring(number == PatternNumber::Image ? message->text : message->text2), std::wstring(message->title)};
}

std::optional<FileNamePattern> ParseFileNamePatternOrWarn(std::wstring_view pattern, PatternNumber number) {
    PatternParse parse = ParseFileNamePattern(pattern);
    if (parse.failure == PatternFailure::None) return std::move(parse.pattern);
    const MessageKeys keys = PatternFailureKeys(parse.failure, number);
    ShowMessage(BoxTitle::InWords(GetText(keys.title)), GetText(keys.text), MessageIcon::Warning);
    return std::nullopt;
}

}  // namespace pellarine
