#pragma once
// The program's command line as the program looks at it.

#include <string>
#include <string_view>

namespace pellarine {

// Everything after the program's own name and the one blank that separates it, unchanged. The
// name ends at its closing double quote when it starts with one, otherwise at the first blank.
std::wstring ArgumentText(std::wstring_view commandLine);

}  // namespace pellarine
