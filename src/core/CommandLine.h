#pragma once
// The program's command line as the program looks at it.

#include <string>
#include <string_view>
#include <vector>

namespace pellarine {

// Everything after the program's own name and the one blank that separates it, unchanged. The
// name ends at its closing double quote when it starts with one, otherwise at the first blank.
std::wstring ArgumentText(std::wstring_view commandLine);

// An argument text taken apart as Windows' C runtime does (CommandLineToArgvW's rules): arguments
// part at blanks and tabs; double quotes group, and do not belong to the argument; 2n backslashes
// before a quote are n backslashes, 2n+1 are n and a literal quote; other backslashes are literal.
std::vector<std::wstring> SplitArguments(std::wstring_view argumentText);

// `argument` written so that SplitArguments gives it back whole: in double quotes, with the
// backslashes before a quote or the end doubled and each quote escaped.
std::wstring QuoteArgument(std::wstring_view argument);

// The arguments quoted and joined by one blank each.
std::wstring JoinArguments(const std::vector<std::wstring>& arguments);

}  // namespace pellarine
