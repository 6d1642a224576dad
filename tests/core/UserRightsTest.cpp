// With which rights a change is made (the least-rights table), and which folders and run records a
// program with administrator rights may trust.

#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/UserRights.h"
#include "host/HostServices.h"
#include "support/ScopedGlobals.h"

namespace pellarine {
namespace {

using enum FolderOwner;

// The security of the folders a table speaks of.
constexpr FolderSecurity kProtected{.descriptor = Descriptor::Read, .owner = Administrators};
constexpr FolderSecurity kTrustedInstallers{.descriptor = Descriptor::Read, .owner = TrustedInstaller};
constexpr FolderSecurity kPlayers{.descriptor = Descriptor::Read, .owner = Other, .usersMayWrite = true,
                                  .usersMayReplace = true};
constexpr FolderSecurity kOpenToUsers{.descriptor = Descriptor::Read, .owner = Administrators, .usersMayWrite = true,
                                      .usersMayReplace = true};
// C:\ itself: users may make folders of their own in it, and change nothing that is there.
constexpr FolderSecurity kDriveRoot{.descriptor = Descriptor::Read, .owner = LocalSystem, .usersMayWrite = true};
constexpr FolderSecurity kUnreadable{.descriptor = Descriptor::Unreadable};
constexpr FolderSecurity kProtectedLink{.descriptor = Descriptor::Read, .link = true, .owner = Administrators};
constexpr FolderSecurity kPlayersLink{.descriptor = Descriptor::Read, .link = true, .owner = Other, .usersMayWrite = true,
                                      .usersMayReplace = true};

struct FolderCase {
    const char* name;
    FolderSecurity security;
    bool trusted;
};

TEST(OnlyAdministratorsCanChange, TrustsAnAdministratorsFolderThatNoUserMayWrite) {
    const FolderCase cases[] = {
        {"administrators, read-only for users", kProtected, true},
        {"TrustedInstaller", kTrustedInstallers, true},
        {"the system", {.descriptor = Descriptor::Read, .owner = LocalSystem}, true},
        {"missing: any user could create it", {.descriptor = Descriptor::Missing, .owner = Administrators}, false},
        {"descriptor not readable", {.descriptor = Descriptor::Unreadable, .owner = Administrators}, false},
        {"made by a user", {.descriptor = Descriptor::Read, .owner = Other}, false},
        {"administrators' folder users may write", kOpenToUsers, false},
        {"a junction, whoever owns it", kProtectedLink, false},
        {"a drive's root users may add folders to", kDriveRoot, false},
    };
    for (const FolderCase& test : cases) {
        EXPECT_EQ(OnlyAdministratorsCanChange(test.security), test.trusted) << test.name;
    }
}

// Above the folder of a change, users may add entries of their own (as in C:\), but take away,
// swap or re-permit none.
TEST(OnlyAdministratorsCanReplace, LetsUsersAddButNotReplace) {
    EXPECT_TRUE(OnlyAdministratorsCanReplace(kDriveRoot));
    EXPECT_TRUE(OnlyAdministratorsCanReplace(kProtected));
    EXPECT_FALSE(OnlyAdministratorsCanReplace(kOpenToUsers));
    EXPECT_FALSE(OnlyAdministratorsCanReplace(kProtectedLink));
    EXPECT_FALSE(OnlyAdministratorsCanReplace({.descriptor = Descriptor::Read, .owner = Other}))
        << "its owner may re-permit it";
    EXPECT_TRUE(ProtectedChain({kProtected, kDriveRoot}));
    EXPECT_FALSE(ProtectedChain({kDriveRoot, kProtected}));
    EXPECT_FALSE(ProtectedChain({}));
}

TEST(FolderAndParents, GoesUpToTheRootOfTheDriveOrShare) {
    using Chain = std::vector<std::wstring>;
    const struct {
        const wchar_t* folder;
        Chain chain;
    } cases[] = {
        {L"C:\\Games\\Myst IV\\data", {L"C:\\Games\\Myst IV\\data", L"C:\\Games\\Myst IV", L"C:\\Games", L"C:\\"}},
        {L"d:\\myst\\", {L"d:\\myst", L"d:\\"}},
        {L"c:\\", {L"c:\\"}},
        {L"c:\\a\\\\b", {L"c:\\a\\\\b", L"c:\\a", L"c:\\"}},
        {L"\\\\server\\games\\myst", {L"\\\\server\\games\\myst", L"\\\\server\\games\\"}},
        {L"\\games\\myst", {L"\\games\\myst", L"\\games", L"\\"}},
        {L"/home/player\\myst", {L"/home/player\\myst", L"/home/player", L"/home", L"/"}},
        {L"games\\myst", {}},
        {L"c:games", {}},
        {L"", {}},
        {L"\\\\?\\c:\\games", {}},
        {L"\\\\server", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderAndParents(c.folder), c.chain) << ::testing::PrintToString(c.folder);
}

// The least-rights table: which rights a change inside a folder is made with, from the security of
// the folder (first) and each folder above it.
TEST(ChooseFolderRoute, MakesEachChangeWithTheLeastRightsThatSuffice) {
    const std::vector<std::wstring> paths = {L"c:\\games\\myst\\data", L"c:\\games\\myst", L"c:\\games", L"c:\\"};
    const struct {
        const char* name;
        bool administrator;
        std::vector<FolderSecurity> chain;
        RouteChoice expected;
    } cases[] = {
        {"a game folder the player may change (C:\\Games)", false, {kPlayers, kPlayers, kOpenToUsers, kProtected},
         {ChangeRoute::InProcess, RefusalReason::None, {}}},
        {"the player's folder under protected ones (an old game open to all)", false,
         {kOpenToUsers, kProtected, kProtected, kProtected}, {ChangeRoute::InProcess, RefusalReason::None, {}}},
        {"moved with a junction to a folder the player may change", false, {kPlayersLink, kPlayers, kPlayers, kProtected},
         {ChangeRoute::InProcess, RefusalReason::None, {}}},
        {"Program Files: only administrators, all the way up", false,
         {kProtected, kProtected, kTrustedInstallers, kTrustedInstallers}, {ChangeRoute::Elevated, RefusalReason::None, {}}},
        {"Program Files on a drive whose root users may add folders to", false,
         {kProtected, kProtected, kTrustedInstallers, kDriveRoot}, {ChangeRoute::Elevated, RefusalReason::None, {}}},
        {"the folder itself one users may add to: the player's own try", false,
         {kDriveRoot, kProtected, kProtected, kProtected},
         {ChangeRoute::InProcess, RefusalReason::None, {}}},
        {"Program Files, Pellarine already elevated", true,
         {kProtected, kProtected, kTrustedInstallers, kTrustedInstallers}, {ChangeRoute::InProcess, RefusalReason::None, {}}},
        {"protected below a folder others may change: refused", false, {kProtected, kProtected, kPlayers, kProtected},
         {ChangeRoute::Refused, RefusalReason::NotProtected, L"c:\\games"}},
        {"the same when already elevated", true, {kProtected, kProtected, kPlayers, kProtected},
         {ChangeRoute::Refused, RefusalReason::NotProtected, L"c:\\games"}},
        {"protected, behind a link an administrator made", false, {kProtected, kProtectedLink, kProtected, kProtected},
         {ChangeRoute::Refused, RefusalReason::NotProtected, L"c:\\games\\myst"}},
        {"protected, but the folder itself a link", false, {kProtectedLink, kProtected, kProtected, kProtected},
         {ChangeRoute::Refused, RefusalReason::NotProtected, L"c:\\games\\myst\\data"}},
        {"an unreadable descriptor above", false, {kPlayers, kUnreadable, kProtected, kProtected},
         {ChangeRoute::Refused, RefusalReason::Unreadable, L"c:\\games\\myst"}},
        {"the folder's own descriptor unreadable", true, {kUnreadable, kProtected, kProtected, kProtected},
         {ChangeRoute::Refused, RefusalReason::Unreadable, L"c:\\games\\myst\\data"}},
    };
    for (const auto& c : cases) {
        const RouteChoice choice = ChooseFolderRoute({.runsAsAdministrator = c.administrator, .paths = paths, .chain = c.chain});
        EXPECT_EQ(choice, c.expected) << c.name;
    }
    EXPECT_EQ(ChooseFolderRoute({.runsAsAdministrator = false, .paths = {L"games"}, .chain = {}}).route,
              ChangeRoute::InProcess)
        << "a folder whose place is not known, with the player's rights";
    EXPECT_EQ(ChooseFolderRoute({.runsAsAdministrator = true, .paths = {L"games"}, .chain = {}}),
              (RouteChoice{ChangeRoute::Refused, RefusalReason::Unreadable, L"games"}))
        << "the same with administrator rights";
}

TEST(ChooseValueRoute, AValueAlreadySetAsksNothingAndAKeyThePlayerMayWriteIsWrittenHere) {
    EXPECT_EQ(ChooseValueRoute(true, false), ChangeRoute::NotNeeded);
    EXPECT_EQ(ChooseValueRoute(true, true), ChangeRoute::NotNeeded);
    EXPECT_EQ(ChooseValueRoute(false, true), ChangeRoute::InProcess);
    EXPECT_EQ(ChooseValueRoute(false, false), ChangeRoute::Elevated);
}

// The facts come from the Rights service, the folder and each one above it asked about.
TEST(GatherFolderFacts, AsksAboutTheFolderAndEveryOneAboveIt) {
    const testing::ScopedGlobals globals;
    host::HostServices host = host::InstallHostServices();
    host.rights.administrator = true;
    host.rights.security = {{L"c:\\games\\myst", kProtected}, {L"c:\\", kTrustedInstallers}};
    const FolderFacts facts = GatherFolderFacts(L"c:\\games\\myst");
    EXPECT_TRUE(facts.runsAsAdministrator);
    EXPECT_EQ(facts.paths, (std::vector<std::wstring>{L"c:\\games\\myst", L"c:\\games", L"c:\\"}));
    ASSERT_EQ(facts.chain.size(), 3u);
    EXPECT_EQ(facts.chain[0].owner, Administrators);
    EXPECT_TRUE(facts.chain[1].usersMayWrite) << "the host's default: a folder the player may change";
    EXPECT_EQ(facts.chain[2].owner, TrustedInstaller);
}

// A run record lets the installer rename and delete game files: with administrator rights only one
// no other user could have planted counts.
TEST(TrustsRunRecord, WithAdministratorRightsOnlyAnAdministratorsRecordInAProtectedFolder) {
    const testing::ScopedGlobals globals;
    host::HostServices host = host::InstallHostServices();
    const std::wstring data = L"c:\\myst\\data", record = L"c:\\myst\\data\\pellarine-languages.run";
    const FolderSecurity ownRecord{.descriptor = Descriptor::Read, .owner = Administrators};
    const struct {
        const char* name;
        bool administrator;
        FolderSecurity record;
        FolderSecurity folders;
        bool trusted;
    } cases[] = {
        {"the player's own run, in the player's folder", false, kPlayers, kPlayers, true},
        {"the player trusts even a stranger's record (it leads nowhere the player could not go)", false,
         {.descriptor = Descriptor::Read, .link = true, .owner = Other, .names = 2}, kPlayers, true},
        {"administrators' record in a protected folder", true, ownRecord, kProtected, true},
        {"owned by a user", true, {.descriptor = Descriptor::Read, .owner = Other}, kProtected, false},
        {"owned by the system", true, {.descriptor = Descriptor::Read, .owner = LocalSystem}, kProtected, false},
        {"a second name (hard link)", true, {.descriptor = Descriptor::Read, .owner = Administrators, .names = 2},
         kProtected, false},
        {"a symbolic link", true, {.descriptor = Descriptor::Read, .link = true, .owner = Administrators}, kProtected,
         false},
        {"its descriptor unreadable", true, kUnreadable, kProtected, false},
        {"in a folder other users may change", true, ownRecord, kPlayers, false},
    };
    for (const auto& c : cases) {
        host.rights.administrator = c.administrator;
        host.rights.fallback = c.folders;
        host.rights.security = {{record, c.record}};
        EXPECT_EQ(TrustsRunRecord(data, record), c.trusted) << c.name;
    }
}

}  // namespace
}  // namespace pellarine
