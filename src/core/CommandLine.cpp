#include "core/CommandLine.h"

namespace pellarine {
namespace {

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t'; }

}  // namespace

std::wstring ArgumentText(std::wstring_view commandLine) {
    std::size_t position = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const std::size_t closing = commandLine.find(L'"', 1);
        position = closing == std::wstring_view::npos ? commandLine.size() : closing + 1;
    } else {
        while (position < commandLine.size() && !IsBlank(commandLine[position])) ++position;
    }
    if (position < commandLine.size() && IsBlank(commandLine[position])) ++position;
    return std::wstring(commandLine.substr(position));
}

}  // namespace pellarine
