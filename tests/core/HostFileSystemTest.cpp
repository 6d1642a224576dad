#include <gtest/gtest.h>

#include "host/HostFileSystem.h"
#include "support/FileSystemCases.h"

namespace pellarine::host {
namespace {

using testing::TestFolder;

TEST(HostFileSystem, ListsLikeWindows) { testing::ExpectOnFreshTree<HostFileSystem>(testing::ExpectListingCases); }

TEST(HostFileSystem, TellsWhetherAFolderHoldsAnything) {
    testing::ExpectOnFreshTree<HostFileSystem>(testing::ExpectHoldsAnyEntry);
}

TEST(HostFileSystem, DeletesRenamesCreatesReadsAndWrites) {
    testing::ExpectOnFreshTree<HostFileSystem>(testing::ExpectFileOperations);
}

TEST(HostFileSystem, OpeningAFolderForReadingFails) {
    TestFolder root;
    HostFileSystem files;
    const auto opened = files.OpenForReading(root.path());
    EXPECT_FALSE(opened);
    EXPECT_FALSE(opened.detail().empty()) << "the system's reason";
}

// A look that cannot be made is no "not there": DeletePath fails rather than report success.
TEST(HostFileSystem, APathThatCannotBeLookedAtIsNeitherThereNorAbsent) {
    HostFileSystem files;
    testing::TestFolder root;
    root.MakeFile(L"xgerman\\data.m4b", "data");
    EXPECT_EQ(files.LookUp(root / L"xgerman\\data.m4b", ListingScope::FilesOnly), Presence::Present);
    EXPECT_EQ(files.LookUp(root / L"xgerman\\sound.m4b", ListingScope::FilesOnly), Presence::Absent);
    EXPECT_EQ(files.LookUp(root / L"xdutch\\sound.m4b", ListingScope::FilesOnly), Presence::Absent);
    EXPECT_EQ(files.LookUp(root / L"xgerman", ListingScope::FilesOnly), Presence::Absent) << "a folder is no file";
    const std::wstring unreadable = root / std::wstring(L"xgerman\0x", 9);
    EXPECT_EQ(files.LookUp(unreadable, ListingScope::FilesOnly), Presence::Unknown);
    EXPECT_FALSE(files.DeletePath(unreadable, ListingScope::FilesOnly).ok());
    EXPECT_TRUE(files.DeletePath(root / L"xgerman\\sound.m4b", ListingScope::FilesOnly).ok());
}

TEST(ListingPattern, MatchesStarsAndQuestionMarks) {
    struct Case { const wchar_t* name; const wchar_t* pattern; bool expected; };
    const Case cases[] = {
        {L"sound.m4b", L"sound.m4b", true}, {L"sound.m4b", L"*", true},       {L"sound.m4b", L"*.m4b", true},
        {L"sound.m4b", L"*.m4s", false},    {L"sound.m4b", L"s*d.m4b", true}, {L"sound.m4b", L"?ound.m4b", true},
        {L"sound.m4b", L"??ound.m4b", false}, {L"aXbXc", L"a*b*c", true},     {L"abc", L"a*b*c*d", false},
        {L"noext", L"*.*", true},           {L"", L"*", true},                {L"Sound.m4b", L"sound.m4b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesListingPattern(c.name, c.pattern), c.expected)
            << ::testing::PrintToString(std::wstring(c.name)) << " vs " << ::testing::PrintToString(std::wstring(c.pattern));
    }
}

}  // namespace
}  // namespace pellarine::host
