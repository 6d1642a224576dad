#pragma once
// Small text helpers shared by the features.

#include <string>
#include <string_view>

namespace pellarine {

// The characters of `text` before the first occurrence of `separator` (exact match), or the whole
// text when it does not occur. An empty separator is found at the start, so the result is empty.
std::wstring CutAtFirst(std::wstring_view text, std::wstring_view separator);

// The filter list of the open-file dialog from "description|pattern|description|pattern[|]": every
// "|" becomes a NUL, a missing final "|" is added, and the list ends in two NULs as the dialog reads it.
std::wstring OpenFileFilterList(std::wstring_view filter);

}  // namespace pellarine
