#include <gtest/gtest.h>

#include <windows.h>

#include "platform/Win32FileSystem.h"
#include "support/FileSystemCases.h"

namespace pellarine::win32 {
namespace {

using testing::TestFolder;

void SetAttributes(const std::wstring& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes)) << GetLastError();
}

TEST(Win32FileSystem, ListsWithWildcardsAndUnicodeNames) {
    testing::ExpectOnFreshTree<Win32FileSystem>(testing::ExpectListingCases);
}

TEST(Win32FileSystem, DeletesRenamesCreatesReadsAndWrites) {
    testing::ExpectOnFreshTree<Win32FileSystem>(testing::ExpectFileOperations);
}

TEST(Win32FileSystem, HiddenAndSystemFilesAreNotOrdinaryFiles) {
    TestFolder root;
    root.MakeFile(L"lang\\hidden.m4b");
    root.MakeFile(L"lang\\system.m4b");
    root.MakeFile(L"lang\\plain.txt");
    root.MakeFolder(L"lang\\hiddenfolder");
    SetAttributes(root / L"lang\\hidden.m4b", FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(root / L"lang\\system.m4b", FILE_ATTRIBUTE_SYSTEM);
    SetAttributes(root / L"lang\\plain.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    Win32FileSystem files;
    const testing::ListingCase cases[] = {
        {L"lang\\hidden.m4b", testing::kFiles, false},
        {L"lang\\hidden.m4b", testing::kAll, false},
        {L"lang\\system.m4b", testing::kFiles, false},
        {L"lang\\*.m4b", testing::kFiles, false},  // the listing finds only hidden and system files
        {L"lang\\plain.txt", testing::kFiles, true},  // read-only and archive files are ordinary
        {L"lang\\*", testing::kFiles, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files.PathExists(root / c.relative, c.scope), c.expected) << ::testing::PrintToString(std::wstring(c.relative));
    }
    // DeletePath leaves what PathExists does not see.
    EXPECT_TRUE(files.DeletePath(root / L"lang\\hidden.m4b", testing::kFiles).ok());
    EXPECT_TRUE(root.Exists(L"lang\\hidden.m4b"));
    SetAttributes(root / L"lang\\plain.txt", FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32FileSystem, TellsWhetherAFolderHoldsAnything) {
    testing::ExpectOnFreshTree<Win32FileSystem>(testing::ExpectHoldsAnyEntry);
}

// A folder that holds only a hidden file (Explorer's Thumbs.db, say) holds something all the same.
TEST(Win32FileSystem, AHiddenFileAloneIsSomethingAFolderHolds) {
    TestFolder root;
    root.MakeFile(L"xgerman\\Thumbs.db");
    SetAttributes(root / L"xgerman\\Thumbs.db", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    Win32FileSystem files;
    EXPECT_EQ(files.LookUp(root / L"xgerman\\*", testing::kAll), Presence::Present);  // "." and ".." at least
    EXPECT_EQ(files.LookUp(root / L"xgerman\\*", testing::kFiles), Presence::Absent);
    EXPECT_EQ(files.HoldsAnyEntry(root / L"xgerman"), Presence::Present);
    SetAttributes(root / L"xgerman\\Thumbs.db", FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32FileSystem, MalformedPathsAndMissingDrivesListNothing) {
    Win32FileSystem files;
    wchar_t freeDrive[] = L"?:\\data\\sound.m4b";
    const DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'Z'; letter >= L'D'; --letter) {
        if ((drives & (1u << (letter - L'A'))) == 0) {
            freeDrive[0] = letter;
            break;
        }
    }
    ASSERT_NE(freeDrive[0], L'?') << "no free drive letter";
    const wchar_t* paths[] = {freeDrive, L"c:\\a|b\\c", L"c:\\a<b", L"\\\\nohost\\noshare\\file.txt", L"c:", L"c:\\"};
    for (const wchar_t* path : paths) {
        EXPECT_FALSE(files.PathExists(path, testing::kFiles)) << ::testing::PrintToString(std::wstring(path));
        // "Not there" is nothing to do; "could not look" is a failure, never a success.
        const Presence presence = files.LookUp(path, testing::kFiles);
        EXPECT_NE(presence, Presence::Present) << ::testing::PrintToString(std::wstring(path));
        EXPECT_EQ(files.DeletePath(path, testing::kFiles).ok(), presence == Presence::Absent)
            << ::testing::PrintToString(std::wstring(path));
    }
    EXPECT_EQ(files.LookUp(L"c:\\a|b\\c", testing::kFiles), Presence::Unknown) << "a malformed name";
    EXPECT_EQ(files.LookUp(std::wstring(L"c:\\a\0b", 6), testing::kFiles), Presence::Unknown);
}

// A language being removed may have a read-only file: it goes all the same, and a file that still
// cannot be deleted keeps its read-only flag.
TEST(Win32FileSystem, DeletesAReadOnlyFile) {
    testing::TestFolder root;
    root.MakeFile(L"xgerman\\data.m4b", "data");
    const std::wstring path = root / L"xgerman\\data.m4b";
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    Win32FileSystem files;
    EXPECT_TRUE(files.DeletePath(path, testing::kFiles).ok());
    EXPECT_FALSE(root.Exists(L"xgerman\\data.m4b"));
}

}  // namespace
}  // namespace pellarine::win32
