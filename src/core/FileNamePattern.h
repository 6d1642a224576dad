#pragma once
// Names of the page files the journal extraction writes: a pattern such as "image<3>.jpg" holds one
// placeholder, a pair of angle brackets around an optional run of digits, for the page number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pellarine {

struct FileNamePattern {
    std::wstring Prefix;        // before the placeholder
    std::wstring Suffix;        // after it, extension included
    std::wstring NumberFormat;  // "#" and one "0" per digit the number is padded to; empty after a failure
};

// Why a pattern was refused. The first three are the checks of the pattern itself, in the order they
// run; TooLong covers what the platform cannot hold (a pattern over 32,767 characters, a placeholder
// number too large, a file name over 255 characters).
enum class PatternFailure { None, MissingPlaceholder, UndefinedValue, InvalidCharacter, TooLong };

struct PatternParse {
    FileNamePattern pattern;  // all three fields empty unless failure is None
    PatternFailure failure = PatternFailure::None;
};

// 1 for the picture pattern, 2 for the text pattern: chooses the message of a failure.
enum class PatternNumber : std::uint8_t { Image = 1, Text = 2 };

inline constexpr std::size_t kMaxPatternLength = 32767;
// The longest name a single file can have on Windows.
inline constexpr std::size_t kMaxFileNameLength = 255;

// Checks a pattern (extension appended) and splits it; shows nothing.
PatternParse ParseFileNamePattern(std::wstring_view pattern);

// The page number written with the format: decimal digits, left-padded with "0" to the width the
// format gives, never cut.
std::wstring RenderPageNumber(std::int32_t number, std::wstring_view numberFormat);

// Prefix, rendered number, Suffix.
std::wstring PageFileName(const FileNamePattern& pattern, std::int32_t number);

// The language keys of a failure's message box: text ("/s1" or "/s2" by pattern number) and title.
struct MessageKeys {
    std::wstring text;
    std::wstring title;
};
MessageKeys PatternFailureKeys(PatternFailure failure, PatternNumber number);

// Parses the pattern and, on failure, shows its keyed warning through the message box service and
// returns nothing.
std::optional<FileNamePattern> ParseFileNamePatternOrWarn(std::wstring_view pattern, PatternNumber number);

}  // namespace pellarine
