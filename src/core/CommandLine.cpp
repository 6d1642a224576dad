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

std::vector<std::wstring> SplitArguments(std::wstring_view argumentText) {
    std::vector<std::wstring> arguments;
    std::size_t i = 0;
    const std::size_t size = argumentText.size();
    for (;;) {
        while (i < size && IsBlank(argumentText[i])) ++i;
        if (i >= size) break;
        std::wstring argument;
        bool quoted = false;
        while (i < size && (quoted || !IsBlank(argumentText[i]))) {
            std::size_t backslashes = 0;
            while (i < size && argumentText[i] == L'\\') {
                ++backslashes;
                ++i;
            }
            if (i < size && argumentText[i] == L'"') {
                argument.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    argument += L'"';
                } else if (quoted && i + 1 < size && argumentText[i + 1] == L'"') {
                    argument += L'"';  // "" inside quotes: one quote, still quoted
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(backslashes, L'\\');
                if (i < size && (quoted || !IsBlank(argumentText[i]))) argument += argumentText[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::wstring QuoteArgument(std::wstring_view argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t ch : argument) {
        if (ch == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped; others stay as they are.
        quoted.append(ch == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += ch;
    }
    quoted.append(backslashes * 2, L'\\');  // before the closing quote
    return quoted + L"\"";
}

std::wstring JoinArguments(const std::vector<std::wstring>& arguments) {
    std::wstring line;
    for (const std::wstring& argument : arguments) line += (line.empty() ? L"" : L" ") + QuoteArgument(argument);
    return line;
}

}  // namespace pellarine
