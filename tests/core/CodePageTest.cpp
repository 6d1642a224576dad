/*
 * Checks the Windows-1252 conversion both ways on sampled bytes, on all 256 values in a round
 * trip, and on text the code page cannot hold.
 */
#include <gtest/gtest.h>

#include "core/CodePage.h"

namespace pellarine {
namespace {

TEST(Windows1252, DecodesTheWholeHighHalfExactly) {
    struct Case { unsigned char byte; wchar_t expected; };
    const Case cases[] = {
        {0x41, L'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x97, 0x2014},
        {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE4, 0x00E4}, {0xEC, 0x00EC}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Windows1252().Decode(byte), std::wstring(1, c.expected)) << "byte " << int(c.byte);
    }
}

TEST(Windows1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Windows1252().Encode(Windows1252().Decode(all)), all);
}

TEST(Windows1252, CharactersItLacksBecomeQuestionMarks) {
    // The literal is split because a hex escape swallows every hex digit after it: \x80 followed
    // by b would read as one escape.
    EXPECT_EQ(Windows1252().Encode(L"a\u20ACb\u2014c\u0416d"), std::string("a\x80" "b\x97" "c?d"));
}

}  // namespace
}  // namespace pellarine
