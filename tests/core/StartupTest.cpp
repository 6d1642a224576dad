#include <gtest/gtest.h>

#include "core/LanguageFile.h"
#include "core/RegistryKeys.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "host/HostServices.h"
#include "support/ExpectedVersion.h"
#include "support/ScopedGlobals.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

using testing::TestFolder;

// Host services with an in-memory registry and recorded message boxes; fresh shared state, and
// start-up finds no language file loaded, whatever ran before in this process.
class StartupTest : public ::testing::Test {
protected:
    void FillLanguageCodes() {
        for (std::size_t i = 0; i < kLanguageCount; ++i) State().LanguageCodes[i] = kMystLanguages[i].code;
    }
    testing::ScopedGlobals globals_;
    host::HostServices services = host::InstallHostServices();
};

TEST_F(StartupTest, AnotherInstanceEndsTheProgramSilently) {
    TestFolder folder;
    folder.MakeFile(L"Language.ini", "main_tab_welcome=Welcome\r\n");
    EXPECT_EQ(PrepareStartup(L"", folder.path(), true), StartupResult::EndProgram);
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_TRUE(State().ProgramFolder.empty());
    EXPECT_EQ(GetText(L"main_tab_welcome"), kMissingText);
}

TEST_F(StartupTest, LoadsTheLanguageFileAndReadsTheUruFolders) {
    TestFolder folder;
    folder.MakeFile(L"Language.ini", "main_tab_welcome=Welcome\r\nmain_label_version=Version\r\n");
    services.registry.Set(kUruKey, kUruFolderValue, RegistryValue::OfText(L"C:\\Uru"));
    services.registry.Set(kOwnKey, kAlternativeUruFolderValue, RegistryValue::OfText(L"D:\\Uru Live"));
    services.registry.Set(kMystKey, kMystFolderValue, RegistryValue::OfText(L"C:\\Myst IV"));

    EXPECT_EQ(PrepareStartup(L"/urulang", folder.path(), false), StartupResult::Continue);
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_EQ(State().ProgramFolder, folder.path());
    EXPECT_EQ(GetText(L"main_tab_welcome"), L"Welcome");
    for (std::size_t i = 0; i < kLanguageCount; ++i) EXPECT_EQ(State().LanguageCodes[i], kMystLanguages[i].code);
    EXPECT_EQ(State().LanguageCodes[5], L"nl.dutch");
    EXPECT_EQ(State().UruFolder, L"C:\\Uru");
    EXPECT_EQ(State().AlternativeUruFolder, L"D:\\Uru Live");
    EXPECT_TRUE(State().MystFolder.empty()) << "the Myst IV folder is read later, with the selections";
    EXPECT_EQ(VersionLabelText(), std::wstring(L"Version ") + test::kExpectedVersionLabelNumber + L" - by Dravik");
}

TEST_F(StartupTest, AnUnusableLanguageFileShowsTheBilingualMessageAndEnds) {
    struct Case { const char* name; std::wstring expectedText; };
    const Case cases[] = {
        {"missing", kLanguageFileMissingText},
        {"folder", kLanguageFileMissingText},  // a folder called Language.ini is no file
        {"empty", kLanguageFileEmptyText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        if (std::string(c.name) == "folder") folder.MakeFolder(L"Language.ini");
        if (std::string(c.name) == "empty") folder.MakeFile(L"Language.ini", "");
        services.messages.shown.clear();
        EXPECT_EQ(PrepareStartup(L"", folder.path(), false), StartupResult::EndProgram);
        ASSERT_EQ(services.messages.shown.size(), 1u);
        const auto& box = services.messages.shown[0];
        EXPECT_EQ(box.text, c.expectedText);
        EXPECT_EQ(box.title, L"Wichtige Dateien fehlen / Important files missing:");
        EXPECT_EQ(box.icon, MessageIcon::Error);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_TRUE(State().LanguageCodes[0].empty()) << "nothing after the message";
    }
    EXPECT_EQ(std::wstring(kLanguageFileMissingText),
              L"Deutsch: Die Sprachdatei \"language.ini\" konnte nicht gefunden werden. Bitte installieren Sie die "
              L"Software neu.\r\n\r\nEnglish: The language-file \"language.ini\" cannot be found. Please reinstall "
              L"the software.");
}

TEST_F(StartupTest, OnlyTheExactWordUsesTheStaticFolder) {
    TestFolder folder;
    folder.MakeFile(L"Language.ini", "a=b\r\n");
    const wchar_t* notStatic[] = {L"USESTATICPATH", L"usestaticpath now", L" usestaticpath", L"usestaticpath "};
    for (const wchar_t* argument : notStatic) {
        EXPECT_EQ(PrepareStartup(argument, folder.path(), false), StartupResult::Continue);
        EXPECT_EQ(State().ProgramFolder, folder.path()) << ::testing::PrintToString(std::wstring(argument));
    }
    // The fixed folder does not exist here, so its Language.ini is missing (the folder counts as
    // one only administrators can change).
    const FolderSecurityQuery trusted = [](const std::wstring&) {
        return FolderSecurity{.descriptor = Descriptor::Read, .owner = FolderOwner::Administrators};
    };
    EXPECT_EQ(PrepareStartup(L"usestaticpath", folder.path(), false, trusted), StartupResult::EndProgram);
    EXPECT_EQ(State().ProgramFolder, L"c:\\programme\\orvane");
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, kLanguageFileMissingText);
}

// The fixed folder is used only when it and its Language.ini are the administrators' alone;
// anything else, or nothing known about them, gives the program's own folder.
TEST_F(StartupTest, TheStaticFolderIsUsedOnlyWhenOnlyAdministratorsCanChangeIt) {
    const FolderSecurity administrators{.descriptor = Descriptor::Read, .owner = FolderOwner::Administrators};
    const FolderSecurity trustedInstaller{.descriptor = Descriptor::Read, .owner = FolderOwner::TrustedInstaller};
    const FolderSecurity usersWrite{.descriptor = Descriptor::Read, .owner = FolderOwner::Administrators, .usersMayWrite = true};
    const FolderSecurity userOwned{.descriptor = Descriptor::Read, .owner = FolderOwner::Other};
    const FolderSecurity missing{};
    struct Case {
        const char* name;
        FolderSecurity folder, file;
        bool fixed;
    };
    const Case cases[] = {
        {"both the administrators'", administrators, administrators, true},
        {"TrustedInstaller's folder, administrators' file", trustedInstaller, administrators, true},
        {"users may write the folder", usersWrite, administrators, false},
        {"users may write the file", administrators, usersWrite, false},
        {"a user made the folder", userOwned, administrators, false},
        {"a user owns the file", administrators, userOwned, false},
        {"no such folder", missing, missing, false},
    };
    for (const Case& test : cases) {
        std::vector<std::wstring> asked;
        const FolderSecurityQuery query = [&](const std::wstring& path) {
            asked.push_back(path);
            return path == L"c:\\programme\\orvane" ? test.folder : test.file;
        };
        EXPECT_EQ(ChooseProgramFolder(L"usestaticpath", L"c:\\here", query),
                  test.fixed ? L"c:\\programme\\orvane" : L"c:\\here")
            << test.name;
        EXPECT_EQ(asked.front(), L"c:\\programme\\orvane") << test.name;
    }
    EXPECT_EQ(ChooseProgramFolder(L"usestaticpath", L"c:\\here", {}), L"c:\\here") << "nothing known";
    EXPECT_EQ(ChooseProgramFolder(L"other", L"c:\\here", [&](const std::wstring&) { return administrators; }),
              L"c:\\here");
}

TEST_F(StartupTest, FindLanguageIndexMatchesWholeValuesIgnoringTheirCase) {
    FillLanguageCodes();
    constexpr LanguageForm kShort = LanguageForm::ShortCode;
    constexpr LanguageForm kLong = LanguageForm::LongName;
    struct Case { const wchar_t* value; LanguageForm form; std::optional<std::size_t> expected; };
    const Case cases[] = {
        {L"de", kShort, 0}, {L"EN", kShort, 1}, {L"Fr", kShort, 2}, {L"es", kShort, 3}, {L"nl", kShort, 5},
        {L"English", kLong, 1}, {L"DUTCH", kLong, 5}, {L"italian", kLong, 4},
        {L"en", kLong, std::nullopt},        // a long name is expected
        {L"english", kShort, std::nullopt},  // a short code is expected
        {L" en", kShort, std::nullopt}, {L"en ", kShort, std::nullopt}, {L"engl", kLong, std::nullopt},
        {L"de.german", kLong, std::nullopt}, {L"", kShort, std::nullopt}, {L"", kLong, std::nullopt},
        {L"german\u00E4", kLong, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindLanguageIndex(c.value, c.form), c.expected)
            << ::testing::PrintToString(std::wstring(c.value)) << (c.form == kLong ? " long" : " short");
    }
    State().LanguageCodes = {};
    EXPECT_EQ(FindLanguageIndex(L"", kShort), std::nullopt) << "no codes, no match";
}

// Myst IV language folders of every kind.
void MakeMystFolders(const TestFolder& myst) {
    myst.MakeFile(L"data\\german\\sound.m4b");           // enabled, complete
    myst.MakeFile(L"data\\german\\data.m4b");
    myst.MakeFile(L"data\\english\\sound.m4b");          // enabled lacks data.m4b ...
    myst.MakeFile(L"data\\xenglish\\sound.m4b");         // ... the disabled folder is complete
    myst.MakeFile(L"data\\xenglish\\data.m4b");
    myst.MakeFile(L"data\\french\\sound.m4b");           // one file in each folder
    myst.MakeFile(L"data\\xfrench\\data.m4b");
    myst.MakeFile(L"data\\spanish");                     // a file where the folder should be
    myst.MakeFolder(L"data\\italian\\sound.m4b");        // folders where the files should be
    myst.MakeFolder(L"data\\italian\\data.m4b");
    myst.MakeFile(L"data\\xdutch\\sound.m4b");           // disabled, complete
    myst.MakeFile(L"data\\xdutch\\data.m4b");
}

TEST_F(StartupTest, DetectInstalledLanguagesNeedsBothFilesInOneFolder) {
    FillLanguageCodes();
    TestFolder myst;
    MakeMystFolders(myst);
    State().MystFolder = myst.path();
    DetectInstalledLanguages();
    ASSERT_TRUE(State().InstalledLanguages.has_value());
    EXPECT_EQ(*State().InstalledLanguages, (LanguageFlags{true, true, false, false, false, true}));

    State().MystFolder = myst / L"missing";
    DetectInstalledLanguages();
    EXPECT_EQ(*State().InstalledLanguages, LanguageFlags{}) << "created anew, all false";
}

TEST_F(StartupTest, IsUntilUruInstalledLooksForTheAccentedUninstaller) {
    TestFolder uu, plain;
    uu.MakeFile(L"Unt\u00ECl Uru Uninstall.exe");
    plain.MakeFile(L"Until Uru Uninstall.exe");
    EXPECT_FALSE(IsUntilUruInstalled()) << "no Uru folder";
    State().UruFolder = uu.path();
    EXPECT_TRUE(IsUntilUruInstalled());
    State().UruFolder = plain.path();
    EXPECT_FALSE(IsUntilUruInstalled());
}

TEST_F(StartupTest, SelectionsFollowTheRegistryAndTheArgument) {
    TestFolder myst;
    MakeMystFolders(myst);
    struct Case {
        const char* name;
        const wchar_t* uruFolder;  // nullptr: value missing
        const wchar_t* uruLang;
        bool mystInstalled;
        const wchar_t* mystLang;
        const wchar_t* argument;
        std::optional<std::size_t> uruLanguage, mystLanguage;
        StartPage firstPage;
        bool hideUru, hideMyst;
    };
    using enum StartPage;
    const Case cases[] = {
        {"nothing installed", nullptr, nullptr, false, nullptr, L"", {}, {}, Welcome, true, true},
        {"uru tab without uru", nullptr, L"en", false, nullptr, L"/urulang", {}, {}, Welcome, true, true},
        {"uru tab", L"C:\\Uru", L"EN", false, nullptr, L"/urulang", 1, {}, UruLanguage, false, true},
        {"uru offers no spanish", L"C:\\Uru", L"es", false, nullptr, L"", {}, {}, Welcome, false, true},
        {"uru lang unknown", L"C:\\Uru", L"english", false, nullptr, L"", {}, {}, Welcome, false, true},
        {"empty uru folder", L"", L"fr", false, nullptr, L"/urulang", {}, {}, Welcome, true, true},
        {"journal without myst", nullptr, nullptr, false, nullptr, L"/myst4journal", {}, {}, MystJournal, true, true},
        {"myst tab", nullptr, nullptr, true, L"English", L"/myst4lang", {}, 1, MystLanguage, true, false},
        {"myst tab upper case", nullptr, nullptr, true, L"German", L"/MYST4LANG", {}, 0, Welcome, true, false},
        {"myst tab without myst", L"C:\\Uru", L"fr", false, L"german", L"/myst4lang", 2, {}, Welcome, false, true},
        {"myst short code", nullptr, nullptr, true, L"en", L"", {}, {}, Welcome, true, false},
        {"myst not installed lang", nullptr, nullptr, true, L"italian", L"", {}, 4, Welcome, true, false},
        {"both, journal", L"C:\\Uru", L"de", true, L"dutch", L"/myst4journal", 0, 5, MystJournal, false, false},
        {"argument with a word", L"C:\\Uru", L"de", true, L"dutch", L"/urulang x", 0, 5, Welcome, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State() = SharedState();
        FillLanguageCodes();
        services.registry.Clear();
        if (c.uruFolder) services.registry.Set(kUruKey, kUruFolderValue, RegistryValue::OfText(c.uruFolder));
        if (c.uruLang) services.registry.Set(kUruKey, kUruLanguageValue, RegistryValue::OfText(c.uruLang));
        if (c.mystInstalled) services.registry.Set(kMystKey, kMystFolderValue, RegistryValue::OfText(myst.path()));
        if (c.mystLang) services.registry.Set(kMystKey, kMystLanguageValue, RegistryValue::OfText(c.mystLang));
        State().UruFolder = services.registry.ReadValue(Hive::LocalMachine, kUruKey, kUruFolderValue, {}).AsText();

        const StartupSelections selections = ComputeStartupSelections(c.argument);
        EXPECT_EQ(selections.uruLanguage, c.uruLanguage);
        EXPECT_EQ(selections.mystLanguage, c.mystLanguage);
        EXPECT_EQ(selections.firstPage, c.firstPage);
        EXPECT_EQ(selections.hideUruTab, c.hideUru);
        EXPECT_EQ(selections.hideMystTab, c.hideMyst);
        EXPECT_EQ(State().InstalledLanguages.has_value(), c.mystInstalled);
        if (c.mystInstalled) {
            EXPECT_EQ(State().MystFolder, myst.path());
            EXPECT_EQ(selections.mystOptionEnabled, (LanguageFlags{true, true, false, false, false, true}));
        }
    }
}

TEST_F(StartupTest, VersionNumbersShowTheRevisionWithTwoDigits) {
    EXPECT_EQ(VersionNumberText(2, 0, 8), L"2.0.08");
    EXPECT_EQ(VersionNumberText(2, 0, 0), L"2.0.00");
    EXPECT_EQ(VersionNumberText(2, 0, 123), L"2.0.123");
    EXPECT_EQ(VersionNumberText(10, 12, 45), L"10.12.45");
    EXPECT_EQ(VersionLabelText(), std::wstring(kMissingText) + L" " + test::kExpectedVersionLabelNumber + L" - by Dravik");
}

}  // namespace
}  // namespace pellarine
