#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "platform/Win32CodePage.h"

namespace pellarine::win32 {
namespace {

// The tests run with LANG=C.UTF-8, which gives Wine the ANSI code page 1252.
TEST(AnsiCodePage, MatchesWindows1252UnderTheTestLocale) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(AnsiCodePage().Decode(all), Windows1252().Decode(all));
    EXPECT_EQ(AnsiCodePage().Encode(L"\u00ECx\u0416"), std::string("\xECx?"));
}

// A character 1252 lacks is "?" as in the native build, even where the platform knows a look-alike.
TEST(AnsiCodePage, WritesNoLookAlikeForACharacterItLacks) {
    const std::wstring text = L"\u0101 \u0141 \u221E \u20AC \u00FC";
    EXPECT_EQ(AnsiCodePage().Encode(text), Windows1252().Encode(text));
    EXPECT_EQ(AnsiCodePage().Encode(text), std::string("? ? ? \x80 \xFC"));
}

// 1252 under the test locale; the run under a Japanese locale (tests/CMakeLists.txt) expects 932,
// so the tests it runs along are known to have met that code page.
TEST(AnsiCodePage, IsTheOneTheLocaleGives) {
    const char* expected = std::getenv("PELLARINE_EXPECTED_ACP");
    EXPECT_EQ(GetACP(), expected != nullptr ? static_cast<UINT>(std::atoi(expected)) : 1252u);
}

}  // namespace
}  // namespace pellarine::win32
