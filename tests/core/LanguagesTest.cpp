// The table of Myst IV languages: the rows the games know, and what each row needs besides.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Languages.h"
#include "core/RunRecord.h"
#include "host/HostFileSystem.h"
#include "support/SourceFiles.h"

namespace pellarine {
namespace {

// What the games themselves use: Myst IV's folder and Product_Language value, Uru's "Lang" value.
// A row spelled otherwise points the program at folders the game never reads.
TEST(MystLanguages, HoldTheGamesOwnNamesInTheirOrder) {
    const MystLanguage known[] = {
        {0, L"de.german", L"german", L"common_lang_german", L"de", true},
        {1, L"en.english", L"english", L"common_lang_english", L"en", true},
        {2, L"fr.french", L"french", L"common_lang_french", L"fr", true},
        {3, L"es.spanish", L"spanish", L"common_lang_spanish", L"es", false},
        {4, L"it.italian", L"italian", L"common_lang_italian", L"it", false},
        {5, L"nl.dutch", L"dutch", L"common_lang_dutch", L"nl", false},
    };
    ASSERT_GE(kLanguageCount, std::size(known)) << "a language the games have is missing";
    for (const MystLanguage& expected : known) {
        const MystLanguage& row = kMystLanguages[static_cast<std::size_t>(expected.index)];
        SCOPED_TRACE(expected.index);
        EXPECT_EQ(row.index, expected.index);
        EXPECT_EQ(row.code, expected.code);
        EXPECT_EQ(std::wstring(row.folder), expected.folder);
        EXPECT_EQ(row.textKey, expected.textKey);
        EXPECT_EQ(row.flag, expected.flag);
        EXPECT_EQ(row.uru, expected.uru);
    }
    EXPECT_EQ(kUruLanguageCount, 3u) << "Uru has German, English and French";
}

TEST(MystLanguages, EachHasItsFlagPictureAndItsFolders) {
    for (const MystLanguage& language : kMystLanguages) {
        SCOPED_TRACE(std::string(language.code.begin(), language.code.end()));
        const std::string flag =
            "resources/art/flag_" + std::string(language.flag.begin(), language.flag.end()) + ".ico";
        EXPECT_TRUE(std::filesystem::is_regular_file(host::ToHostPath(testing::SourcePath(flag)))) << flag;
        // The run record acts on the language's folders, enabled and disabled, and on no others.
        const std::wstring folder = language.folder;
        EXPECT_TRUE(IsLanguageFolderName(folder));
        EXPECT_TRUE(IsLanguageFolderName(L"x" + folder));
        EXPECT_FALSE(IsLanguageFolderName(L"y" + folder));
        EXPECT_FALSE(IsLanguageFolderName(folder + L"x"));
    }
}

}  // namespace
}  // namespace pellarine
