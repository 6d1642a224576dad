/*
 * Checks how a pattern with a placeholder, such as image<3>.jpg, is turned into numbered page file
 * names. ParseFileNamePattern splits the text into prefix, number format and suffix, or reports
 * one failure; PageFileName then joins these parts around a number padded as RenderPageNumber does
 * it. ParseFileNamePatternOrWarn gives the same parts as an optional and shows a message box when
 * there are none. The parsing and rendering tests work on plain values, while the warning test
 * installs host services and a language table, shared state that it has to set up before its first
 * call.
 */
#include <gtest/gtest.h>

#include "core/LanguageFile.h"
#include "core/FileNamePattern.h"
#include "host/HostServices.h"
#include "support/KeyEchoLanguage.h"

namespace pellarine {
namespace {

// A pattern and how parsing it ends.
struct PatternCase {
    std::wstring pattern;
    PatternFailure failure;
};

TEST(FileNamePattern, SplitsValidPatterns) {
    // The number between the brackets is the least count of digits, written in the format as '#'
    // and that many zeros: <3> gives #000. An empty placeholder and any spelling of zero give a
    // bare '#', and a leading zero adds nothing, so <03> equals <3>.
    struct Case { std::wstring pattern, prefix, suffix, format; };
    const Case cases[] = {
        {L"image<3>.jpg", L"image", L".jpg", L"#000"},
        {L"<>.txt", L"", L".txt", L"#"},
        {L"<0>.txt", L"", L".txt", L"#"},
        {L"<00>.txt", L"", L".txt", L"#"},
        {L"page<03>.txt", L"page", L".txt", L"#000"},
        {L"my page.<2>.v.txt", L"my page.", L".v.txt", L"#00"},
        {L"<12>x.jpg", L"", L"x.jpg", L"#000000000000"},
    };
    for (const Case& c : cases) {
        const PatternParse parse = ParseFileNamePattern(c.pattern);
        EXPECT_EQ(parse.failure, PatternFailure::None) << c.pattern;
        EXPECT_EQ(parse.pattern.Prefix, c.prefix) << c.pattern;
        EXPECT_EQ(parse.pattern.Suffix, c.suffix) << c.pattern;
        EXPECT_EQ(parse.pattern.NumberFormat, c.format) << c.pattern;
    }
}

TEST(FileNamePattern, RefusesWithTheFirstFailingCheck) {
    // The placeholder runs from the first '<' to the first '>' after it. So page<<3> holds "<3",
    // which is no number, while page<3>> leaves a '>' in the suffix, an invalid character there.
    // page<-1>?.txt has two faults and pins the order: the number is checked before the characters
    // around it.
    const PatternCase cases[] = {
        {L"page.txt", PatternFailure::MissingPlaceholder},
        {L"page<3.txt", PatternFailure::MissingPlaceholder},
        {L"page>3<.txt", PatternFailure::MissingPlaceholder},
        {L"page<3a>.txt", PatternFailure::UndefinedValue},
        {L"page< 3>.txt", PatternFailure::UndefinedValue},
        {L"page<<3>.txt", PatternFailure::UndefinedValue},
        {L"page<-1>?.txt", PatternFailure::UndefinedValue},
        {L"page<3>>.txt", PatternFailure::InvalidCharacter},
        {L"a<1>b<2>.txt", PatternFailure::InvalidCharacter},
        {L"dir\\page<3>.txt", PatternFailure::InvalidCharacter},
        {L"page?<3>.txt", PatternFailure::InvalidCharacter},
        {L"pa/ge<3>.txt", PatternFailure::InvalidCharacter},
        {L"c:page<3>.txt", PatternFailure::InvalidCharacter},
        {L"page<3>|.txt", PatternFailure::InvalidCharacter},
        {L"page<3>\".txt", PatternFailure::InvalidCharacter},
        {L"page<3>*.txt", PatternFailure::InvalidCharacter},
    };
    for (const PatternCase& c : cases) {
        const PatternParse parse = ParseFileNamePattern(c.pattern);
        EXPECT_EQ(parse.failure, c.failure) << c.pattern;
        // A refusal leaves the three parts empty, with no half-split pattern for a caller to use.
        EXPECT_TRUE(parse.pattern.Prefix.empty() && parse.pattern.Suffix.empty() &&
                    parse.pattern.NumberFormat.empty())
            << c.pattern;
    }
}

TEST(FileNamePattern, RefusesWhatNoFileNameCanHold) {
    // Seven is the length of both <3>.txt and <>?.txt. The first with one more '?' is one over the
    // limit and gives TooLong despite its bad character; the second is exactly at the limit, so
    // its '?' is still found.
    const std::wstring longest(kMaxPatternLength - 7, L'a');
    // The longest name allowed is 255 characters: 251 digits and .txt fit, 252 do not. Room for
    // ten digits is kept even for <>, so a prefix of 241 fits (241 + 10 + 4 = 255) and 242 does
    // not. 4294967296 would wrap to 0 in 32 bits and wrongly pass; leading zeros do not count
    // towards the size.
    const PatternCase cases[] = {
        // A placeholder number beyond any 32-bit value, and one that only just overflows a name.
        {L"p<99999999999999999999999>.txt", PatternFailure::TooLong},
        {L"p<4294967296>.txt", PatternFailure::TooLong},
        {L"<256>.txt", PatternFailure::TooLong},
        {L"<252>.txt", PatternFailure::TooLong},
        {L"<251>.txt", PatternFailure::None},
        {L"<0000000000000000000000000000003>.txt", PatternFailure::None},
        // A prefix that leaves no room for a ten-digit page number.
        {std::wstring(242, L'x') + L"<>.txt", PatternFailure::TooLong},
        {std::wstring(241, L'x') + L"<>.txt", PatternFailure::None},
        // Longer than any pattern can be: refused before its characters are looked at.
        {longest + L"<3>.txt" + L"?", PatternFailure::TooLong},
        {longest + L"<>?.txt", PatternFailure::InvalidCharacter},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(ParseFileNamePattern(c.pattern).failure, c.failure) << c.pattern.substr(0, 40);
    }
}

TEST(FileNamePattern, RendersNumbersPaddedButNeverCut) {
    struct Case { std::wstring format; std::int32_t number; std::wstring expected; };
    // The zeros set a minimum width, so 1234 under #000 keeps its four digits. 2147483647, the
    // largest 32-bit page number, has the ten digits that parsing reserves room for.
    const Case cases[] = {
        {L"#000", 7, L"007"},   {L"#000", 42, L"042"}, {L"#000", 1234, L"1234"},
        {L"#", 7, L"7"},        {L"#", 12, L"12"},     {L"#00", 2147483647, L"2147483647"},
        {L"#0000000000000", 5, L"0000000000005"},
    };
    for (const Case& c : cases) EXPECT_EQ(RenderPageNumber(c.number, c.format), c.expected) << c.format;

    const FileNamePattern image = ParseFileNamePattern(L"image<3>.jpg").pattern;
    EXPECT_EQ(PageFileName(image, 5), L"image005.jpg");
    EXPECT_EQ(PageFileName(image, 1234), L"image1234.jpg");
    EXPECT_EQ(PageFileName(ParseFileNamePattern(L"<>.txt").pattern, 12), L"12.txt");
    EXPECT_EQ(PageFileName(ParseFileNamePattern(L"page<03>.txt").pattern, 9),
              PageFileName(ParseFileNamePattern(L"page<3>.txt").pattern, 9));
}

TEST(FileNamePattern, ShowsOneKeyedWarningChosenByPatternNumber) {
    host::RecordingMessageBoxes& messages = host::InstallHostServices().messages;
    testing::UseKeyEchoLanguage(testing::kBareKeys);

    // With the key-echo language the box shows the text keys themselves. The failure picks the
    // message, and the pattern number picks only the ending of its text, s1 for Image and s2 for
    // Text; the title is the same for both.
    struct Case { std::wstring pattern; PatternNumber number; std::wstring text, title; };
    const Case cases[] = {
        {L"image.jpg", PatternNumber::Image, L"msg_error_missingplaceholder/s1", L"msg_error_missingplaceholder/t"},
        {L"page.txt", PatternNumber::Text, L"msg_error_missingplaceholder/s2", L"msg_error_missingplaceholder/t"},
        {L"page<x>.txt", PatternNumber::Image, L"msg_error_undefinedvalue/s1", L"msg_error_undefinedvalue/t"},
        {L"page<-1>.txt", PatternNumber::Text, L"msg_error_undefinedvalue/s2", L"msg_error_undefinedvalue/t"},
        {L"a:<1>.jpg", PatternNumber::Image, L"msg_error_invalidchar/s1", L"msg_error_invalidchar/t"},
        {L"a<1>?.txt", PatternNumber::Text, L"msg_error_invalidchar/s2", L"msg_error_invalidchar/t"},
        {L"a<300>.txt", PatternNumber::Text, L"msg_error_patterntoolong/s2", L"msg_error_patterntoolong/t"},
    };
    for (const Case& c : cases) {
        // The recorder keeps adding boxes, so without this the count below would include those of
        // earlier cases.
        messages.shown.clear();
        EXPECT_FALSE(ParseFileNamePatternOrWarn(c.pattern, c.number).has_value()) << c.pattern;
        // An ASSERT, since the lines after it index the first box.
        ASSERT_EQ(messages.shown.size(), 1u) << c.pattern;
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[0].title, c.title);
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    }

    // A valid pattern must show no box, which the empty list at the end proves only if it starts
    // empty.
    messages.shown.clear();
    const std::optional<FileNamePattern> parsed = ParseFileNamePatternOrWarn(L"page<3>.txt", PatternNumber::Text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Prefix, L"page");
    EXPECT_EQ(parsed->NumberFormat, L"#000");
    EXPECT_EQ(parsed->Suffix, L".txt");
    EXPECT_TRUE(messages.shown.empty());
    UseLanguageTable({});  // the next test starts without a language file, as the program does
}

}  // namespace
}  // namespace pellarine
