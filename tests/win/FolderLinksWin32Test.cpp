// Links on the Win32 file system under Wine: a folder link (a host symbolic link, which Wine shows as
// a reparse point without a tag in a listing, and not at all through an opened handle) in Myst IV's
// language folders, and files with a second name where a file is written. Wine shows a symbolic
// link to a file as the plain file it leads to, so only Windows can show that CreateForWriting
// refuses one; and Wine makes no reparse point of any other kind (a cloud file), so only Windows
// can show that such an entry is no link.

#include <gtest/gtest.h>

#include <windows.h>

#include "core/GameLaunch.h"
#include "core/LanguageFile.h"
#include "core/RegistryKeys.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/TextKeys.h"
#include "host/HostServices.h"
#include "platform/Win32FileSystem.h"
#include "platform/Win32FolderSecurity.h"
#include "support/FolderLink.h"
#include "support/KeyEchoLanguage.h"
#include "support/MystLayout.h"
#include "support/ScopedGlobals.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

using testing::TestFolder;

std::string Read(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes(64, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

TEST(Win32FolderLinks, AFolderLinkIsAReparsePointAndNothingElseIs) {
    if (!testing::UnderWine()) GTEST_SKIP() << "the link is made the host's way";
    TestFolder root;
    root.MakeFolder(L"real");
    root.MakeFile(L"real\\file.txt", "x");
    const testing::FolderLink link(root / L"link", root / L"real");
    ASSERT_TRUE(link.Made());
    win32::Win32FileSystem files;

    EXPECT_EQ(files.LookAtLink(root / L"link"), LinkState::Link);
    EXPECT_EQ(files.LookAtLink(root / L"real"), LinkState::NotALink);
    EXPECT_EQ(files.LookAtLink(root / L"real\\file.txt"), LinkState::NotALink);
    EXPECT_EQ(files.LookAtLink(root / L"missing"), LinkState::NotALink);
    EXPECT_EQ(files.LookAtLink(root / L"link\\file.txt"), LinkState::NotALink) << "the link's contents are no links";
}

// A second name (a hard link) planted under a file's name would lead the bytes into the other file.
TEST(Win32FolderLinks, WritingRefusesAFileWithASecondNameAndReplacesAPlainOneWhole) {
    TestFolder root;
    root.MakeFile(L"precious.dll", "precious bytes");
    ASSERT_TRUE(CreateHardLinkW((root / L"page.txt").c_str(), (root / L"precious.dll").c_str(), nullptr));
    root.MakeFile(L"plain.txt", "a longer old content");
    win32::Win32FileSystem files;

    const auto linked = files.CreateForWriting(root / L"page.txt");
    EXPECT_FALSE(linked);
    EXPECT_FALSE(linked.detail().empty()) << "the system's reason";
    EXPECT_EQ(Read(root / L"precious.dll"), "precious bytes");

    auto plain = files.CreateForWriting(root / L"plain.txt");
    ASSERT_TRUE(plain) << ::testing::PrintToString(plain.detail());
    ASSERT_NE(*plain, nullptr);
    ASSERT_TRUE((*plain)->Write("new", 3));
    ASSERT_TRUE((*plain)->Close());
    EXPECT_EQ(Read(root / L"plain.txt"), "new");
}

// A real folder link among Myst IV's language folders: the switch shows the keyed box naming it and
// renames nothing, writes nothing, starts nothing; the folder the link leads to stays as it was.
TEST(Win32FolderLinks, TheMystSwitchRefusesARealFolderLink) {
    if (!testing::UnderWine()) GTEST_SKIP() << "the link is made the host's way";
    const testing::ScopedGlobals globals;
    TestFolder root;
    root.MakeFolder(L"myst\\data\\english");
    root.MakeFolder(L"elsewhere\\system");
    const testing::FolderLink link(root / L"myst\\data\\xgerman", root / L"elsewhere\\system");
    ASSERT_TRUE(link.Made());

    host::HostServices host = host::InstallHostServices();
    host.rights.administrator = true;  // with the player's rights a link is followed (below)
    win32::Win32FileSystem files;
    CurrentServices().files = &files;
    testing::UseKeyEchoLanguage(testing::kBareKeys);
    State().LanguageCodes = testing::EveryLanguageCode();
    State().MystFolder = root / L"myst";

    struct NoWindow final : LaunchWindow {
        void Hide() override {}
        void Show() override {}
    } window;
    EXPECT_EQ(RunMystWithLanguage(0, window), LaunchOutcome::LinkRefused);
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].title, text::kErrorReparsePoint.title);
    EXPECT_NE(host.messages.shown[0].text.find(root / L"myst\\data\\xgerman"), std::wstring::npos);
    EXPECT_TRUE(root.Exists(L"myst\\data\\english"));
    EXPECT_FALSE(root.Exists(L"myst\\data\\german"));
    EXPECT_EQ(host.registry.ReadValue(Hive::LocalMachine, kMystKey, kMystLanguageValue, RegistryValue::OfText(L"<none>"))
                  .AsText(),
              L"<none>");
}

// With the player's rights a game moved with a link just works: the switch renames through it.
TEST(Win32FolderLinks, WithThePlayersRightsTheMystSwitchGoesThroughARealFolderLink) {
    if (!testing::UnderWine()) GTEST_SKIP() << "the link is made the host's way";
    const testing::ScopedGlobals globals;
    TestFolder root;
    root.MakeFolder(L"moved\\data\\english");
    root.MakeFolder(L"moved\\data\\xgerman");
    root.MakeFolder(L"myst");
    const testing::FolderLink link(root / L"myst\\data", root / L"moved\\data");
    ASSERT_TRUE(link.Made());

    host::HostServices host = host::InstallHostServices();
    win32::Win32FileSystem files;
    CurrentServices().files = &files;
    testing::UseKeyEchoLanguage(testing::kBareKeys);
    State().LanguageCodes = testing::EveryLanguageCode();
    State().MystFolder = root / L"myst";

    struct NoWindow final : LaunchWindow {
        void Hide() override {}
        void Show() override {}
    } window;
    RunMystWithLanguage(0, window);
    EXPECT_TRUE(root.Exists(L"moved\\data\\german")) << "not switched through the link";
    EXPECT_TRUE(root.Exists(L"moved\\data\\xenglish"));
    for (const auto& box : host.messages.shown) EXPECT_NE(box.title, text::kErrorReparsePoint.title);
    EXPECT_EQ(host.registry.ReadValue(Hive::LocalMachine, kMystKey, kMystLanguageValue, {}).AsText(), L"german");
}

// What the elevated part holds and opens: a held folder cannot be renamed while it is held, and a
// link is neither held, nor opened, renamed or deleted as the entry itself.
TEST(Win32FolderLinks, TheEntryItselfIsHeldOpenedRenamedAndDeletedButNeverALink) {
    TestFolder root;
    root.MakeFolder(L"held");
    root.MakeFolder(L"real");
    root.MakeFile(L"real\\file.txt", "bytes");
    win32::Win32FileSystem files;
    {
        auto hold = files.HoldFolder(root / L"held");
        ASSERT_TRUE(hold) << ::testing::PrintToString(hold.detail());
        // Wine keeps no sharing for a folder's rename: a held folder can be renamed there all the
        // same (and renamed back here). Windows refuses it.
        const bool renamed = MoveFileW((root / L"held").c_str(), (root / L"moved").c_str()) != FALSE;
        if (testing::UnderWine()) {
            if (renamed) MoveFileW((root / L"moved").c_str(), (root / L"held").c_str());
        } else {
            EXPECT_FALSE(renamed) << "renamed while held";
        }
    }
    EXPECT_TRUE(MoveFileW((root / L"held").c_str(), (root / L"moved").c_str())) << GetLastError();
    EXPECT_FALSE(files.HoldFolder(root / L"missing"));

    EXPECT_TRUE(files.RenameEntryItself(root / L"real\\file.txt", root / L"real\\renamed.txt",
                                        FileSystem::Replacing::No));
    EXPECT_EQ(root.ReadFile(L"real\\renamed.txt"), "bytes");
    root.MakeFile(L"real\\new.txt", "new");
    EXPECT_FALSE(files.RenameEntryItself(root / L"real\\new.txt", root / L"real\\renamed.txt",
                                         FileSystem::Replacing::No))
        << "an entry of the new name is kept";
    EXPECT_TRUE(files.RenameEntryItself(root / L"real\\new.txt", root / L"real\\renamed.txt",
                                        FileSystem::Replacing::Yes));
    EXPECT_EQ(root.ReadFile(L"real\\renamed.txt"), "new");
    EXPECT_TRUE(files.RenameEntryItself(root / L"moved", root / L"held", FileSystem::Replacing::No)) << "a folder";

    SetFileAttributesW((root / L"real\\renamed.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(files.DeleteEntryItself(root / L"real\\renamed.txt", ListingScope::FilesOnly)) << "read-only too";
    EXPECT_FALSE(root.Exists(L"real\\renamed.txt"));
    EXPECT_TRUE(files.DeleteEntryItself(root / L"held", ListingScope::FilesAndFolders));
    EXPECT_FALSE(root.Exists(L"held"));
    EXPECT_TRUE(files.DeleteEntryItself(root / L"missing.txt", ListingScope::FilesOnly)) << "nothing to delete";

    root.MakeFile(L"precious.dll", "precious");
    ASSERT_TRUE(CreateHardLinkW((root / L"second.name").c_str(), (root / L"precious.dll").c_str(), nullptr));
    EXPECT_FALSE(files.OpenWithoutFollowingLinks(root / L"second.name")) << "a file with a second name";
    root.MakeFile(L"plain.txt", "plain");
    auto opened = files.OpenWithoutFollowingLinks(root / L"plain.txt");
    ASSERT_TRUE(opened) << ::testing::PrintToString(opened.detail());
    EXPECT_EQ((*opened)->Size(), 5);

    if (!testing::UnderWine()) return;  // the link below is made the host's way
    const testing::FolderLink link(root / L"link", root / L"real");
    ASSERT_TRUE(link.Made());
    EXPECT_FALSE(files.HoldFolder(root / L"link"));
    EXPECT_FALSE(files.RenameEntryItself(root / L"link", root / L"renamed-link", FileSystem::Replacing::No));
    EXPECT_FALSE(files.DeleteEntryItself(root / L"link", ListingScope::FilesAndFolders));
    EXPECT_TRUE(root.Exists(L"link"));
    EXPECT_TRUE(win32::FolderSecurityOf(root / L"link").link) << "by its path";
    EXPECT_FALSE(win32::FolderSecurityOf(root / L"real").link);
}

}  // namespace
}  // namespace pellarine
