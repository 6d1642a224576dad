// The entries of LanguageCodes, taken apart in one place.
#include <gtest/gtest.h>

#include "core/LanguageCode.h"
#include "core/Languages.h"

namespace pellarine {
namespace {

TEST(LanguageCode, GivesTheShortCodeAndTheLongNameOfWholeEntriesOnly) {
    struct Case {
        const wchar_t* text;
        const wchar_t* shortCode;
        const wchar_t* longName;
    };
    const Case cases[] = {
        {L"de.german", L"de", L"german"}, {L"nl.dutch", L"nl", L"dutch"}, {L"xx.y", L"xx", L"y"},
        {L"", L"", L""},                  // not filled yet
        {L"de.", L"", L""},               // no long name: not a whole entry
        {L"de", L"", L""},
    };
    for (const Case& c : cases) {
        const LanguageCode code(c.text);
        EXPECT_EQ(code.ShortCode(), c.shortCode) << ::testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(code.LongName(), c.longName) << ::testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(code.In(LanguageForm::ShortCode), c.shortCode);
        EXPECT_EQ(code.In(LanguageForm::LongName), c.longName);
        EXPECT_EQ(code, c.text);
    }
    for (const MystLanguage& language : kMystLanguages) {
        const LanguageCode code(language.code);
        EXPECT_EQ(code.ShortCode() + L"." + code.LongName(), language.code) << "every shipped code is whole";
        EXPECT_EQ(code.ShortCode(), language.flag);
        EXPECT_EQ(code.LongName(), language.folder);
    }
}

}  // namespace
}  // namespace pellarine
