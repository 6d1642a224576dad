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

// Taken apart as the C runtime and CommandLineToArgvW do it.
TEST(SplitArguments, FollowsTheRuntimesRules) {
    using Arguments = std::vector<std::wstring>;
    const struct {
        const wchar_t* text;
        Arguments arguments;
    } cases[] = {
        {L"", {}},
        {L"  \t ", {}},
        {L"/elevated urulanguage de", {L"/elevated", L"urulanguage", L"de"}},
        {L"a \"C:\\Program Files\\Myst IV\"", {L"a", L"C:\\Program Files\\Myst IV"}},
        {L"\"c:\\\\\"", {L"c:\\"}},          // two backslashes before a quote: one, and the quote ends
        {L"a\\\"b", {L"a\"b"}},                 // an odd run: the quote is literal
        {L"a\\\\b", {L"a\\\\b"}},            // backslashes before anything else stay
        {L"\"a\"\"b\"", {L"a\"b"}},            // "" inside quotes: one quote
        {L"\"\"", {L""}},                         // an empty argument
        {L"x\"y z\"w v", {L"xy zw", L"v"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitArguments(c.text), c.arguments) << ::testing::PrintToString(c.text);
}

// Whatever an argument holds, quoted and split again it comes back whole.
TEST(QuoteArgument, GivesEveryArgumentBackWhole) {
    const std::vector<std::wstring> arguments = {
        L"/elevated", L"C:\\Program Files (x86)\\Ubisoft\\Myst IV", L"C:\\", L"\\\\server\\share\\",
        L"a \"quoted\" word", L"ends in a quote\"", L"back\\\"slash", L"", L" blanks\tand tabs ",
    };
    EXPECT_EQ(SplitArguments(JoinArguments(arguments)), arguments);
    EXPECT_EQ(QuoteArgument(L"C:\\"), L"\"C:\\\\\"");
    EXPECT_EQ(QuoteArgument(L"de"), L"\"de\"");
}

}  // namespace
}  // namespace pellarine
