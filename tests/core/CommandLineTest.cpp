/*
 * Pins how arguments are cut from a raw command line: the program name ends at its closing quote
 * or, unquoted, at the first blank or tab; that one separator goes and the rest stays untouched.
 * An unclosed quote makes the whole line the name.
 */
#include <gtest/gtest.h>

#include "core/CommandLine.h"

namespace pellarine {
namespace {

TEST(ArgumentText, IsEverythingAfterTheNameAndOneBlank) {
    struct Case { const wchar_t* line; const wchar_t* expected; };
    const Case cases[] = {
        {L"\"C:\\Program Files\\Pellarine\\pellarine.exe\" usestaticpath", L"usestaticpath"},
        {L"C:\\Pellarine\\pellarine.exe /urulang", L"/urulang"},
        {L"pellarine.exe", L""},
        {L"\"C:\\a b\\pellarine.exe\"", L""},
        {L"pellarine.exe usestaticpath now", L"usestaticpath now"},
        {L"pellarine.exe  usestaticpath", L" usestaticpath"},  // only one blank belongs to the separator
        {L"pellarine.exe\t/myst4lang", L"/myst4lang"},
        {L"\"unclosed name usestaticpath", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArgumentText(c.line), c.expected) << ::testing::PrintToString(std::wstring(c.line));
    }
}

}  // namespace
}  // namespace pellarine
