/*
 * Cuts text at a separator and builds the NUL-separated list for the open-file dialog.
 */
#include "core/CommonFunctions.h"

namespace pellarine {

std::wstring CutAtFirst(std::wstring_view text, std::wstring_view separator) {
    const std::size_t at = text.find(separator);
    return std::wstring(at == std::wstring_view::npos ? text : text.substr(0, at));
}

std::wstring OpenFileFilterList(std::wstring_view filter) {
    std::wstring list(filter);
    if (list.empty() || list.back() != L'|') list.push_back(L'|');
    for (wchar_t& ch : list) {
        if (ch == L'|') ch = L'\0';
    }
    // "a|b" has become a, NUL, b, NUL; this second NUL ends the list.
    list.push_back(L'\0');
    return list;
}

}  // namespace pellarine
