// Whose rights a started program and the journal's files get, and which folders an elevated
// Pellarine may trust.

#include <gtest/gtest.h>

#include "core/UserRights.h"

namespace pellarine {
namespace {

struct ActingUserCase {
    const char* name;
    RightsFacts facts;
    ActingUser expected;
};

TEST(ChooseActingUser, TakesThePlayersTokenOnlyWhenElevatedAndAnotherProcessIsTheShell) {
    const ActingUserCase cases[] = {
        {"not elevated, shell runs", {.elevated = false, .shellProcessId = 40, .ownProcessId = 7},
         ActingUser::Pellarine},
        {"not elevated, no shell", {.elevated = false, .shellProcessId = 0, .ownProcessId = 7},
         ActingUser::Pellarine},
        {"elevated, shell runs", {.elevated = true, .shellProcessId = 40, .ownProcessId = 7},
         ActingUser::DesktopUser},
        {"elevated, no shell window (Wine)", {.elevated = true, .shellProcessId = 0, .ownProcessId = 7},
         ActingUser::Nobody},
        {"elevated, the shell window is Pellarine's own", {.elevated = true, .shellProcessId = 7, .ownProcessId = 7},
         ActingUser::Nobody},
    };
    for (const ActingUserCase& test : cases) {
        EXPECT_EQ(ChooseActingUser(test.facts), test.expected) << test.name;
    }
}

struct FolderCase {
    const char* name;
    FolderSecurity security;
    bool trusted;
};

TEST(OnlyAdministratorsCanChange, TrustsAnAdministratorsFolderThatNoUserMayWrite) {
    using enum FolderOwner;
    const FolderCase cases[] = {
        {"administrators, read-only for users", {.exists = true, .owner = Administrators}, true},
        {"TrustedInstaller", {.exists = true, .owner = TrustedInstaller}, true},
        {"the system", {.exists = true, .owner = LocalSystem}, true},
        {"missing: any user could create it", {.exists = false, .owner = Administrators}, false},
        {"made by a user", {.exists = true, .owner = Other}, false},
        {"administrators' folder users may write",
         {.exists = true, .owner = Administrators, .usersMayWrite = true}, false},
        {"a junction, whoever owns it", {.exists = true, .reparsePoint = true, .owner = Administrators}, false},
    };
    for (const FolderCase& test : cases) {
        EXPECT_EQ(OnlyAdministratorsCanChange(test.security), test.trusted) << test.name;
    }
}

}  // namespace
}  // namespace pellarine
