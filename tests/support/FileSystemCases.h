#pragma once
// Cases every FileSystem must pass, whichever platform it runs on: the host one natively and the
// Win32 one under Wine run the same table over the same tree.

#include <gtest/gtest.h>

#include <string>

#include "core/FileSystem.h"
#include "support/TestFolder.h"

namespace pellarine::testing {

// The tree the cases look at: a Myst IV-like data folder, a language "folder" that is a file, an
// empty folder, and the Until Uru uninstaller with its accented name.
inline void MakeListingTree(const TestFolder& root) {
    root.MakeFile(L"data\\german\\sound.m4b");
    root.MakeFile(L"data\\german\\data.m4b");
    root.MakeFile(L"data\\english");
    root.MakeFolder(L"data\\xfrench");
    root.MakeFile(L"uru\\Unt\u00ECl Uru Uninstall.exe");
}

struct ListingCase {
    const wchar_t* relative;  // "" for the root itself
    ListingScope scope;
    bool expected;
};

inline constexpr ListingScope kFiles = ListingScope::FilesOnly;
inline constexpr ListingScope kAll = ListingScope::FilesAndFolders;

inline const ListingCase kListingCases[] = {
    {L"data\\german\\sound.m4b", kFiles, true},
    {L"data\\german\\sound.m4b", kAll, true},        // folders too, and still files
    {L"data\\german", kFiles, false},                // a folder is not a file
    {L"data\\german", kAll, true},
    {L"data\\german\\", kAll, false},                // a trailing separator lists nothing
    {L"data\\german\\*.m4b", kFiles, true},
    {L"data\\german\\s?und.m4b", kFiles, true},
    {L"data\\german\\*", kFiles, true},
    {L"data\\german\\x*", kFiles, false},
    {L"data\\g*", kFiles, false},                    // matches only a folder
    {L"data\\g*", kAll, true},
    {L"data\\*\\sound.m4b", kFiles, false},          // wildcards only in the last piece
    {L"data\\english", kFiles, true},                // a language "folder" that is a file
    {L"data\\english\\sound.m4b", kFiles, false},    // ... holds nothing
    {L"data\\xfrench\\*", kFiles, false},            // an empty folder has no files
    {L"data\\xfrench\\sound.m4b", kFiles, false},
    {L"missing\\sound.m4b", kFiles, false},
    {L"uru\\Unt\u00ECl Uru Uninstall.exe", kFiles, true},
    {L"uru\\Until Uru Uninstall.exe", kFiles, false},  // the plain "i" is another name
    {L"uru\\Unt?l Uru Uninstall.exe", kFiles, true},
};

inline void ExpectListingCases(FileSystem& files, const TestFolder& root) {
    for (const ListingCase& c : kListingCases) {
        EXPECT_EQ(files.PathExists(root / c.relative, c.scope), c.expected)
            << "path " << ::testing::PrintToString(std::wstring(c.relative)) << " scope "
            << (c.scope == kFiles ? "FilesOnly" : "FilesAndFolders");
    }
    EXPECT_FALSE(files.PathExists(L"", kAll));
    EXPECT_FALSE(files.PathExists(root / std::wstring(L"data\0german", 11), kAll)) << "embedded NUL";
}

// A failure's detail is the system's words alone: the program's keyed message names the file and
// says what was attempted, so a sentence of the service's own ("Cannot rename ... to ...") would
// put untranslated words into it.
inline void ExpectSystemWordsOnly(const Status& failure, const TestFolder& root) {
    EXPECT_FALSE(failure.ok());
    EXPECT_FALSE(failure.detail().empty());
    EXPECT_EQ(failure.detail().find(root.path()), std::wstring::npos) << ::testing::PrintToString(failure.detail());
    EXPECT_EQ(failure.detail().find(L"Cannot"), std::wstring::npos) << ::testing::PrintToString(failure.detail());
}

// Deleting, renaming, creating, reading and writing on the tree above.
inline void ExpectFileOperations(FileSystem& files, const TestFolder& root) {
    // DeletePath removes only what PathExists finds with the same scope.
    EXPECT_TRUE(files.DeletePath(root / L"data\\german", kFiles).ok());
    EXPECT_TRUE(root.Exists(L"data\\german")) << "FilesOnly must not remove a folder";
    const Status notEmpty = files.DeletePath(root / L"data\\german", kAll);
    EXPECT_FALSE(notEmpty.ok()) << "a folder that is not empty cannot be removed";
    ExpectSystemWordsOnly(notEmpty, root);
    EXPECT_TRUE(root.Exists(L"data\\german\\sound.m4b"));
    EXPECT_TRUE(files.DeletePath(root / L"data\\german\\sound.m4b", kFiles).ok());
    EXPECT_FALSE(root.Exists(L"data\\german\\sound.m4b"));
    EXPECT_TRUE(files.DeletePath(root / L"data\\german\\sound.m4b", kFiles).ok()) << "nothing there: nothing to do";
    EXPECT_TRUE(files.DeletePath(root / L"data\\xfrench", kAll).ok());
    EXPECT_FALSE(root.Exists(L"data\\xfrench"));
    EXPECT_FALSE(files.DeletePath(root / L"data\\english", kAll).ok()) << "a file is not a folder";
    EXPECT_TRUE(root.Exists(L"data\\english"));

    // Renaming a folder; an existing target is never replaced.
    EXPECT_TRUE(files.RenamePath(root / L"data\\german", root / L"data\\xgerman").ok());
    EXPECT_TRUE(root.Exists(L"data\\xgerman\\data.m4b"));
    ExpectSystemWordsOnly(files.RenamePath(root / L"data\\xgerman", root / L"data\\english"), root);
    EXPECT_TRUE(root.Exists(L"data\\xgerman"));
    EXPECT_FALSE(files.RenamePath(root / L"data\\nothing", root / L"data\\other").ok());

    // Replacing: the new file takes the old one's name in one step, or a name nobody has.
    root.MakeFile(L"data\\xgerman\\data.m4b.copying", "new data");
    EXPECT_TRUE(files.RenameReplacing(root / L"data\\xgerman\\data.m4b.copying", root / L"data\\xgerman\\data.m4b").ok());
    EXPECT_EQ(root.ReadFile(L"data\\xgerman\\data.m4b"), "new data");
    EXPECT_FALSE(root.Exists(L"data\\xgerman\\data.m4b.copying"));
    root.MakeFile(L"data\\xgerman\\sound.m4b.copying", "new sound");
    EXPECT_TRUE(files.RenameReplacing(root / L"data\\xgerman\\sound.m4b.copying", root / L"data\\xgerman\\sound.m4b").ok());
    EXPECT_EQ(root.ReadFile(L"data\\xgerman\\sound.m4b"), "new sound");
    ExpectSystemWordsOnly(
        files.RenameReplacing(root / L"data\\xgerman\\none.copying", root / L"data\\xgerman\\data.m4b"), root);
    EXPECT_EQ(root.ReadFile(L"data\\xgerman\\data.m4b"), "new data") << "a failed replace keeps the old file";
    root.MakeFolder(L"data\\xgerman\\folder");
    EXPECT_FALSE(files.RenameReplacing(root / L"data\\xgerman\\data.m4b", root / L"data\\xgerman\\folder").ok())
        << "a folder is never replaced";
    EXPECT_TRUE(root.Exists(L"data\\xgerman\\data.m4b"));
    std::filesystem::remove(host::ToHostPath(root / L"data\\xgerman\\folder"));

    EXPECT_TRUE(files.CreateFolder(root / L"data\\Espa\u00F1ol").ok());
    EXPECT_TRUE(files.PathExists(root / L"data\\Espa\u00F1ol", kAll));
    ExpectSystemWordsOnly(files.CreateFolder(root / L"data\\Espa\u00F1ol"), root);  // exists already
    EXPECT_FALSE(files.CreateFolder(root / L"none\\deeper").ok()) << "parent missing";

    // Writing and reading back bytes under a Unicode name.
    const std::string bytes("line\r\n\x80\x00\xFF", 9);
    const std::wstring name = root / L"data\\Espa\u00F1ol\\p\u00E4ge 1.txt";
    auto created = files.CreateForWriting(name);
    ASSERT_TRUE(created) << ::testing::PrintToString(created.detail());
    std::unique_ptr<WritableFile> out = created.Take();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->Write(bytes.data(), 4).ok());
    EXPECT_TRUE(out->Write(bytes.data() + 4, bytes.size() - 4).ok());
    EXPECT_EQ(out->Size(), 9);
    EXPECT_TRUE(out->Close().ok());
    auto opened = files.OpenForReading(name);
    ASSERT_TRUE(opened) << ::testing::PrintToString(opened.detail());
    std::unique_ptr<ReadableFile> in = opened.Take();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->Size(), 9);
    std::string back(16, '\0');
    back.resize(in->Read(back.data(), back.size()));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(in->failed());
    in.reset();

    // Creating a file replaces an existing one whole.
    created = files.CreateForWriting(name);
    ASSERT_TRUE(created) << ::testing::PrintToString(created.detail());
    out = created.Take();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->Write("ab", 2).ok());
    EXPECT_TRUE(out->Close().ok());
    out.reset();
    EXPECT_EQ(root.ReadFile(L"data\\Espa\u00F1ol\\p\u00E4ge 1.txt"), "ab");

    const auto missing = files.OpenForReading(root / L"data\\missing.txt");
    EXPECT_FALSE(missing);
    ExpectSystemWordsOnly(missing.status(), root);
    const auto noFolder = files.CreateForWriting(root / L"none\\page.txt");
    EXPECT_FALSE(noFolder);
    ExpectSystemWordsOnly(noFolder.status(), root);
}

// Whether a folder holds anything: a file, a folder, nothing, or no folder at all.
inline void ExpectHoldsAnyEntry(FileSystem& files, const TestFolder& root) {
    root.MakeFolder(L"data\\xdutch\\screenshots");
    const struct {
        const wchar_t* relative;
        Presence expected;
    } cases[] = {
        {L"data\\german", Presence::Present},   // files
        {L"data\\xdutch", Presence::Present},   // a folder alone
        {L"data\\xfrench", Presence::Absent},   // empty
        {L"data\\missing", Presence::Absent},   // not there
        {L"data\\english", Presence::Absent},   // a file, not a folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(files.HoldsAnyEntry(root / c.relative), c.expected) << ::testing::PrintToString(std::wstring(c.relative));
}

// Runs `expect` (one of the three above) with a new `Files` on a fresh tree.
template <class Files>
void ExpectOnFreshTree(void (*expect)(FileSystem&, const TestFolder&)) {
    TestFolder root;
    MakeListingTree(root);
    Files files;
    expect(files, root);
}

}  // namespace pellarine::testing
