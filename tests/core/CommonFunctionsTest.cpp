/*
 * Covers two text helpers: cutting a text at a separator, and turning a bar-separated filter into
 * the NUL-separated list a Windows file dialog takes.
 */
#include <gtest/gtest.h>

#include "core/CommonFunctions.h"

namespace pellarine {
namespace {

using namespace std::string_literals;

TEST(CutAtFirst, ReturnsTheTextBeforeTheSeparator) {
    struct Case { std::wstring text, separator, expected; };
    // The separator is matched whole and case-sensitively. The NUL row needs the s suffix, which
    // keeps the literal's full length instead of stopping at its first NUL.
    const Case cases[] = {
        {L"abc|def", L"|", L"abc"}, {L"abc", L"|", L"abc"},    {L"|abc", L"|", L""},
        {L"abc", L"", L""},         {L"", L"|", L""},           {L"a|b|c", L"|", L"a"},
        {L"abXYcd", L"XY", L"ab"},  {L"abxycd", L"XY", L"abxycd"},
        {L"c:\\x\0\0\0"s, L"\0"s, L"c:\\x"},
    };
    for (const Case& c : cases) EXPECT_EQ(CutAtFirst(c.text, c.separator), c.expected) << c.text;
}

TEST(OpenFileFilterList, EndsInTwoNulsWithOrWithoutTheClosingBar) {
    struct Case { std::wstring filter, expected; };
    const Case cases[] = {
        {L"Savegames|*.m4s", L"Savegames\0*.m4s\0\0"s},
        {L"Savegames|*.m4s|", L"Savegames\0*.m4s\0\0"s},
        {L"A|*.a|B|*.b", L"A\0*.a\0B\0*.b\0\0"s},
        {L"", L"\0\0"s},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenFileFilterList(c.filter), c.expected) << c.filter;
}

}  // namespace
}  // namespace pellarine
