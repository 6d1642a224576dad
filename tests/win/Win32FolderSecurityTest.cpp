// Security descriptors as doubles (written in SDDL): who owns the folder and who may change it.
#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

#include "platform/Win32FolderSecurity.h"
#include "support/TestFolder.h"

namespace pellarine::win32 {
namespace {

// SDDL has two-letter names for administrators (BA) and the system (SY) but none for this account,
// so its SID is spelled out.
constexpr wchar_t kTrustedInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

FolderSecurity FromSddl(const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        ADD_FAILURE() << "not a descriptor: " << ::testing::PrintToString(sddl);
        return {};
    }
    const FolderSecurity security = FolderSecurityFromDescriptor(descriptor);
    LocalFree(descriptor);
    return security;
}

TEST(Win32FolderSecurity, ReadsTheOwnerAndWhetherAnyoneElseMayChangeTheFolder) {
    // What setup gives a folder outside Program Files: administrators and the system full control,
    // users read and run, nothing inherited.
    const std::wstring protectedAcl = L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";
    struct Case {
        const char* name;
        std::wstring sddl;
        FolderOwner owner;
        bool othersMayWrite;
        bool othersMayReplace;
    };
    const Case cases[] = {
        {"administrators' folder, users read", L"O:BA" + protectedAcl, FolderOwner::Administrators, false, false},
        {"TrustedInstaller's", L"O:" + std::wstring(kTrustedInstaller) + protectedAcl, FolderOwner::TrustedInstaller,
         false, false},
        {"the system's", L"O:SY" + protectedAcl, FolderOwner::LocalSystem, false, false},
        {"made by a user", L"O:S-1-5-21-1-2-3-1001" + protectedAcl, FolderOwner::Other, false, false},
        {"users may add files", L"O:BAD:(A;;FA;;;BA)(A;;0x1200ab;;;BU)", FolderOwner::Administrators, true, false},
        {"authenticated users may modify", L"O:BAD:(A;;FA;;;BA)(A;;0x1301bf;;;AU)", FolderOwner::Administrators, true,
         true},
        {"everyone full control", L"O:BAD:(A;;GA;;;WD)", FolderOwner::Administrators, true, true},
        {"one user may delete entries", L"O:BAD:(A;;FA;;;BA)(A;;0x40;;;S-1-5-21-1-2-3-1001)",
         FolderOwner::Administrators, true, true},
        {"users may re-permit it", L"O:BAD:(A;;FA;;;BA)(A;;WD;;;BU)", FolderOwner::Administrators, true, true},
        // C:\'s own: what users make inside is theirs (inherit only), the folder itself they may only add to.
        {"the creator's rights on what is made inside only", L"O:BAD:(A;OICIIO;GA;;;CO)(A;;FA;;;BA)",
         FolderOwner::Administrators, false, false},
        {"C:\\ as Windows makes it: users may add folders, nothing more",
         L"O:SYD:(A;OICIIO;SDGXGWGR;;;AU)(A;;0x4;;;AU)(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)",
         FolderOwner::LocalSystem, true, false},
        {"users denied, nobody else allowed", L"O:BAD:(D;;FA;;;BU)(A;;FA;;;BA)", FolderOwner::Administrators, false,
         false},
    };
    for (const Case& test : cases) {
        const FolderSecurity security = FromSddl(test.sddl);
        EXPECT_EQ(security.descriptor, Descriptor::Read) << test.name;
        EXPECT_EQ(security.owner, test.owner) << test.name;
        EXPECT_EQ(security.usersMayWrite, test.othersMayWrite) << test.name;
        EXPECT_EQ(security.usersMayReplace, test.othersMayReplace) << test.name;
    }
}

// A null DACL grants everyone everything. Built by hand: Wine reads "D:NO_ACCESS_CONTROL" as an
// empty DACL, which grants nothing.
TEST(Win32FolderSecurity, ANullDaclLetsEveryoneWrite) {
    SECURITY_DESCRIPTOR descriptor{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
    ASSERT_TRUE(SetSecurityDescriptorOwner(&descriptor, administrators, FALSE));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE));
    const FolderSecurity security = FolderSecurityFromDescriptor(&descriptor);
    EXPECT_EQ(security.owner, FolderOwner::Administrators);
    EXPECT_TRUE(security.usersMayWrite);
    EXPECT_TRUE(security.usersMayReplace);
}

// An allowing entry of another layout (here a conditional one, as Dynamic Access Control writes
// them): whom and what it allows is not read, so it counts as allowing everything. Built by hand:
// Wine's SDDL reader takes no conditional entries, nor does its AddAccessAllowedObjectAce work.
TEST(Win32FolderSecurity, AnAllowingEntryOfAnotherLayoutCountsAsAllowingEverything) {
    SECURITY_DESCRIPTOR descriptor{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    BYTE administrators[SECURITY_MAX_SID_SIZE], users[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
    size = sizeof users;
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size));
    alignas(DWORD) BYTE acl[256];
    ASSERT_TRUE(InitializeAcl(reinterpret_cast<PACL>(acl), sizeof acl, ACL_REVISION_DS));
    ASSERT_TRUE(AddAccessAllowedAce(reinterpret_cast<PACL>(acl), ACL_REVISION_DS, FILE_ALL_ACCESS, administrators));
    ASSERT_TRUE(AddAccessAllowedAce(reinterpret_cast<PACL>(acl), ACL_REVISION_DS, FILE_GENERIC_READ, users));
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(reinterpret_cast<PACL>(acl), 1, &entry));
    static_cast<ACE_HEADER*>(entry)->AceType = ACCESS_ALLOWED_CALLBACK_ACE_TYPE;  // read only, on its face
    ASSERT_TRUE(SetSecurityDescriptorOwner(&descriptor, administrators, FALSE));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(acl), FALSE));
    const FolderSecurity security = FolderSecurityFromDescriptor(&descriptor);
    EXPECT_TRUE(security.usersMayWrite);
    EXPECT_TRUE(security.usersMayReplace);
}

TEST(Win32FolderSecurity, AMissingFolderIsMissingAndAFileKnowsItsNames) {
    testing::TestFolder root;
    EXPECT_EQ(FolderSecurityOf(root / L"missing").descriptor, Descriptor::Missing);
    EXPECT_EQ(FolderSecurityOf(root / L"missing\\deeper").descriptor, Descriptor::Missing);
    const FolderSecurity folder = FolderSecurityOf(root.path());
    EXPECT_EQ(folder.descriptor, Descriptor::Read);
    EXPECT_FALSE(folder.link);
    EXPECT_EQ(folder.names, 1u);

    root.MakeFile(L"record.run", "x");
    ASSERT_TRUE(CreateHardLinkW((root / L"second.run").c_str(), (root / L"record.run").c_str(), nullptr));
    EXPECT_EQ(FolderSecurityOf(root / L"record.run").names, 2u) << "a file with a second name";
    root.MakeFile(L"plain.run", "x");
    EXPECT_EQ(FolderSecurityOf(root / L"plain.run").names, 1u);
}

}  // namespace
}  // namespace pellarine::win32
