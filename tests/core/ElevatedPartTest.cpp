// The elevated part: each command the window writes runs and makes its change; anything else, and
// any folder it cannot trust, changes nothing; and a folder that turns into a link while it works
// never has anything changed through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/CommandLine.h"
#include "core/ElevatedCommand.h"
#include "core/ElevatedPart.h"
#include "core/GuardedFileSystem.h"
#include "core/LanguageInstaller.h"
#include "core/RegistryKeys.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/TextKeys.h"
#include "host/HostFileSystem.h"
#include "host/HostServices.h"
#include "support/ForwardingFileSystem.h"
#include "support/InstallerDoubles.h"
#include "support/KeyEchoLanguage.h"
#include "support/MystLayout.h"
#include "support/ScopedGlobals.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

namespace fs = std::filesystem;
using Folders = testing::LanguageFolders;

constexpr FolderSecurity kProtected{.descriptor = Descriptor::Read, .owner = FolderOwner::Administrators};
constexpr FolderSecurity kPlayers{.descriptor = Descriptor::Read, .owner = FolderOwner::Other, .usersMayWrite = true,
                                  .usersMayReplace = true};

// The host file system, in which a folder can turn into a link at a chosen call: the "k-th call"
// of the run, counted over every call. A held folder (HoldFolder) cannot be turned, nor a folder
// that holds one, as the system keeps such a folder from being renamed or replaced. Every change
// or read that goes to or through a link is noted as a violation and not made.
class SwappingFiles final : public testing::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    bool PathExists(const std::wstring& path, ListingScope scope) override {
        Tick();
        return ForwardingFileSystem::PathExists(path, scope);
    }
    Presence LookUp(const std::wstring& path, ListingScope scope) override {
        Tick();
        return ForwardingFileSystem::LookUp(path, scope);
    }
    LinkState LookAtLink(const std::wstring& path) override {
        Tick();
        return links.count(path) ? LinkState::Link : ForwardingFileSystem::LookAtLink(path);
    }
    Result<std::unique_ptr<FolderHold>> HoldFolder(const std::wstring& folder) override {
        Tick();
        if (links.count(folder)) return Result<std::unique_ptr<FolderHold>>::Failed(L"a link");
        return std::unique_ptr<FolderHold>(std::make_unique<Hold>(*this, folder));
    }
    Status DeletePath(const std::wstring& path, ListingScope scope) override {
        if (Status through = Through(L"delete", path); !through) return through;
        return ForwardingFileSystem::DeletePath(path, scope);
    }
    Status RenamePath(const std::wstring& from, const std::wstring& to) override {
        if (Status through = Through(L"rename", from); !through) return through;
        if (Status through = Through(L"rename to", to); !through) return through;
        return ForwardingFileSystem::RenamePath(from, to);
    }
    Status RenameReplacing(const std::wstring& from, const std::wstring& to) override {
        if (Status through = Through(L"replace", from); !through) return through;
        if (Status through = Through(L"replace to", to); !through) return through;
        return ForwardingFileSystem::RenameReplacing(from, to);
    }
    Status CreateFolder(const std::wstring& path) override {
        if (Status through = Through(L"create folder", path); !through) return through;
        return ForwardingFileSystem::CreateFolder(path);
    }
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring& path) override {
        if (Status through = Through(L"read", path); !through) return through;
        return ForwardingFileSystem::OpenForReading(path);
    }
    Result<std::unique_ptr<ReadableFile>> OpenWithoutFollowingLinks(const std::wstring& path) override {
        if (Status through = Through(L"read", path); !through) return through;
        return ForwardingFileSystem::OpenWithoutFollowingLinks(path);
    }
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override {
        if (Status through = Through(L"write", path); !through) return through;
        return ForwardingFileSystem::CreateForWriting(path);
    }
    // What the system does with an entry it opened first: the entry is a link now or not, and what
    // was opened is what is renamed or deleted, in one step.
    Status RenameEntryItself(const std::wstring& from, const std::wstring& to, Replacing replacing) override {
        Tick();
        if (links.count(from)) return Status::Failed(L"a link");
        if (Status through = Through(L"rename to", to, Ticking::No); !through) return through;
        if (Status through = Through(L"rename", from, Ticking::No); !through) return through;
        return replacing == Replacing::Yes ? ForwardingFileSystem::RenameReplacing(from, to)
                                           : ForwardingFileSystem::RenamePath(from, to);
    }
    Status DeleteEntryItself(const std::wstring& path, ListingScope scope) override {
        Tick();
        if (links.count(path)) return Status::Failed(L"a link");
        if (Status through = Through(L"delete", path, Ticking::No); !through) return through;
        return ForwardingFileSystem::DeletePath(path, scope);
    }

    // The folder to turn into a link, and the call at which to try.
    std::wstring target;
    int swapAt = 0;
    int calls = 0;
    bool swapped = false;
    std::set<std::wstring> links;
    std::vector<std::wstring> violations;

private:
    class Hold final : public FolderHold {
    public:
        Hold(SwappingFiles& files, std::wstring folder) : files_(files), folder_(std::move(folder)) {
            files_.held_.insert(folder_);
        }
        ~Hold() override { files_.held_.erase(files_.held_.find(folder_)); }

    private:
        SwappingFiles& files_;
        std::wstring folder_;
    };

    static bool Within(const std::wstring& path, const std::wstring& folder) {
        return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                                  path[folder.size()] == L'\\');
    }
    void Tick() {
        if (++calls != swapAt || target.empty()) return;
        const bool held = std::any_of(held_.begin(), held_.end(), [&](const std::wstring& h) { return Within(h, target); });
        if (held) return;  // the system refuses to rename a folder that is held, or holds one
        links.insert(target);
        swapped = true;
    }
    enum class Ticking { Yes, No };
    Status Through(const wchar_t* what, const std::wstring& path, Ticking ticking = Ticking::Yes) {
        if (ticking == Ticking::Yes) Tick();
        for (const std::wstring& link : links) {
            if (Within(path, link)) {
                violations.push_back(std::wstring(what) + L" " + path);
                return Status::Failed(L"through a link");
            }
        }
        return Status::Ok();
    }
    std::multiset<std::wstring> held_;
};

class ElevatedPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::HostServices host = host::InstallHostServices();
        registry_ = &host.registry;
        messages_ = &host.messages;
        rights_ = &host.rights;
        Services& services = CurrentServices();
        files_ = std::make_unique<SwappingFiles>(*services.files);
        services.files = files_.get();
        // Every folder only administrators may change, as under Program Files.
        rights_->administrator = true;
        rights_->fallback = kProtected;

        root_.MakeFile(L"program\\Language.ini", testing::KeyEchoLanguageFile(testing::kBareKeys));
        registry_->Set(kMystKey, kMystFolderValue, RegistryValue::OfText(Myst()));
        registry_->Set(kMystKey, kMystLanguageValue, RegistryValue::OfText(L"english"));
        registry_->Set(kUruKey, kUruFolderValue, RegistryValue::OfText(root_ / L"uru"));
        registry_->Set(kUruKey, kUruLanguageValue, RegistryValue::OfText(L"en"));
        Lay({{1, Folders::Enabled}, {0, Folders::Disabled}, {4, Folders::Disabled}});
    }

    std::wstring Myst() const { return root_ / L"myst"; }
    std::wstring Data() const { return root_ / L"myst\\data"; }
    std::wstring Program() const { return root_ / L"program"; }

    void Lay(const std::map<int, Folders>& languages) {
        fs::remove_all(host::ToHostPath(Data()));
        root_.MakeFolder(L"myst\\data");
        for (const auto& [index, folders] : languages) layout_.Arrange(static_cast<std::size_t>(index), folders);
    }

    // The data folder's entries, folders with a slash.
    std::set<std::wstring> Entries() const {
        std::set<std::wstring> entries;
        for (const auto& entry : fs::directory_iterator(host::ToHostPath(Data()))) {
            entries.insert(entry.path().filename().wstring() + (entry.is_directory() ? L"/" : L""));
        }
        return entries;
    }
    std::wstring Value(const wchar_t* key, const wchar_t* name) {
        return registry_->ReadValue(Hive::LocalMachine, key, name, RegistryValue::OfText(L"<none>")).AsText();
    }

    int Run(const std::vector<std::wstring>& arguments, const std::function<void()>& installer = [] {}) {
        messages_->shown.clear();
        // As the program takes them: its command line quoted and split by the system's rules.
        return RunElevatedPart(SplitArguments(JoinArguments(arguments)), Program(), installer);
    }
    std::vector<std::wstring> Titles() const {
        std::vector<std::wstring> titles;
        for (const auto& box : messages_->shown) titles.push_back(box.title);
        return titles;
    }

    testing::ScopedGlobals globals_;
    testing::TestFolder root_;
    testing::MystLayout layout_{root_, L"myst\\data"};
    std::unique_ptr<SwappingFiles> files_;
    host::MemoryRegistry* registry_ = nullptr;
    host::RecordingMessageBoxes* messages_ = nullptr;
    host::HostRights* rights_ = nullptr;
};

TEST_F(ElevatedPartTest, EveryCommandRunsAndMakesItsChange) {
    EXPECT_EQ(Run({L"/elevated", L"mystswitch", L"italian", Myst()}), kElevatedDone);
    EXPECT_EQ(Entries(), (std::set<std::wstring>{L"xgerman/", L"xenglish/", L"italian/"}));
    EXPECT_EQ(Value(kMystKey, kMystLanguageValue), L"italian");

    EXPECT_EQ(Run({L"/elevated", L"mystlanguage", L"dutch"}), kElevatedDone);
    EXPECT_EQ(Value(kMystKey, kMystLanguageValue), L"dutch");
    EXPECT_EQ(Entries(), (std::set<std::wstring>{L"xgerman/", L"xenglish/", L"italian/"})) << "no folder changes";

    EXPECT_EQ(Run({L"/elevated", L"urulanguage", L"fr"}), kElevatedDone);
    EXPECT_EQ(Value(kUruKey, kUruLanguageValue), L"fr");

    // The installer window opens with the guard in place: a change outside the data folder, or
    // through a link in it, is refused; one inside it is made.
    int opened = 0;
    EXPECT_EQ(Run({L"/elevated", L"installer", Myst()},
                  [&] {
                      ++opened;
                      FileSystem& files = *CurrentServices().files;
                      EXPECT_NE(&files, files_.get()) << "the guarded file system is in place";
                      EXPECT_FALSE(files.CreateFolder(Myst() + L"\\bin"));
                      EXPECT_FALSE(files.CreateFolder(root_ / L"elsewhere"));
                      files_->links = {Data() + L"\\xgerman"};
                      EXPECT_FALSE(files.DeletePath(Data() + L"\\xgerman\\data.m4b", ListingScope::FilesOnly));
                      files_->links.clear();
                      EXPECT_TRUE(files.CreateFolder(Data() + L"\\xspanish"));
                  }),
              kElevatedDone);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(files_->violations.empty()) << ::testing::PrintToString(files_->violations);
    EXPECT_EQ(CurrentServices().files, files_.get()) << "the file system comes back afterwards";
    EXPECT_TRUE(messages_->shown.empty()) << ::testing::PrintToString(Titles());
}

// Whatever is wrong with the command, the box names it and nothing changes.
TEST_F(ElevatedPartTest, ACommandItDoesNotKnowChangesNothing) {
    const std::vector<std::vector<std::wstring>> refused = {
        {L"/elevated", L"mystswitch", L"klingon", Myst()},
        {L"/elevated", L"mystswitch", L"german", root_ / L"elsewhere"},
        {L"/elevated", L"mystswitch", L"german", Myst(), L"again"},
        {L"/elevated", L"urulanguage", L"it"},
        {L"/elevated", L"installer"},
        {L"/elevated", L"format", L"c:"},
    };
    const std::set<std::wstring> before = Entries();
    for (const auto& arguments : refused) {
        const std::string what = ::testing::PrintToString(arguments);
        EXPECT_EQ(Run(arguments), kElevatedReported) << what;
        EXPECT_EQ(Titles(), std::vector<std::wstring>{std::wstring(text::kErrorElevatedCommand.title)}) << what;
        EXPECT_EQ(Entries(), before) << what;
        EXPECT_EQ(Value(kMystKey, kMystLanguageValue), L"english") << what;
        EXPECT_EQ(Value(kUruKey, kUruLanguageValue), L"en") << what;
    }
    // Uru's value only while the registry names an Uru.
    ASSERT_TRUE(registry_->DeleteValue(Hive::LocalMachine, kUruKey, kUruFolderValue));
    EXPECT_EQ(Run({L"/elevated", L"urulanguage", L"de"}), kElevatedReported);
    EXPECT_EQ(Value(kUruKey, kUruLanguageValue), L"en");
}

// Started from a folder others may change (a portable copy in Downloads), a program put in
// Pellarine's place there would have ridden the prompt: the part does nothing at all.
TEST_F(ElevatedPartTest, RunFromAFolderOthersMayChangeItDoesNothing) {
    for (const std::wstring& open : {Program(), root_.path()}) {
        rights_->security = {{open, kPlayers}};
        EXPECT_EQ(Run({L"/elevated", L"mystlanguage", L"german"}), kElevatedReported);
        ASSERT_EQ(Titles(), std::vector<std::wstring>{kProgramFolderNotProtectedTitle});
        EXPECT_NE(messages_->shown[0].text.find(L"\r\n" + open), std::wstring::npos) << "the folder is named";
        EXPECT_EQ(Value(kMystKey, kMystLanguageValue), L"english");
    }
}

// Myst IV's folders are changed only where only administrators may change the data folder and every
// folder above it, none of them a link; the value alone needs no folder.
TEST_F(ElevatedPartTest, ItChangesTheGamesFoldersOnlyWhereOnlyAdministratorsMay) {
    const FolderSecurity unreadable{.descriptor = Descriptor::Unreadable};
    const FolderSecurity link{.descriptor = Descriptor::Read, .link = true, .owner = FolderOwner::Administrators};
    const struct {
        const char* what;
        std::wstring folder;
        FolderSecurity security;
        std::wstring_view title;
    } cases[] = {
        {"the data folder open to users", Data(), kPlayers, text::kErrorNotProtected.title},
        {"the game's folder above it open to users", Myst(), kPlayers, text::kErrorNotProtected.title},
        {"the game's folder a link", Myst(), link, text::kErrorNotProtected.title},
        {"a descriptor that cannot be read", Myst(), unreadable, text::kErrorRightsUnknown.title},
    };
    const std::set<std::wstring> before = Entries();
    for (const auto& c : cases) {
        rights_->security = {{c.folder, c.security}};
        for (const std::vector<std::wstring>& command :
             {std::vector<std::wstring>{L"/elevated", L"mystswitch", L"german", Myst()},
              std::vector<std::wstring>{L"/elevated", L"installer", Myst()}}) {
            bool opened = false;
            EXPECT_EQ(Run(command, [&] { opened = true; }), kElevatedReported) << c.what;
            ASSERT_EQ(Titles(), std::vector<std::wstring>{std::wstring(c.title)}) << c.what;
            EXPECT_NE(messages_->shown[0].text.find(L"\r\n" + c.folder + L"\r\n"), std::wstring::npos) << c.what;
            EXPECT_FALSE(opened) << c.what;
            EXPECT_EQ(Entries(), before) << c.what;
            EXPECT_EQ(Value(kMystKey, kMystLanguageValue), L"english") << c.what;
        }
        EXPECT_EQ(Run({L"/elevated", L"mystlanguage", L"german"}), kElevatedDone) << c.what;
        registry_->Set(kMystKey, kMystLanguageValue, RegistryValue::OfText(L"english"));
    }
}

// A folder turns into a link at every point of a run in turn (a file-system double that counts its
// calls): the folders the part holds cannot be turned, and a folder it does not hold is looked at
// before each change. Nothing is ever changed or read through a link, and a run either ends as a
// run without the link ends or refuses with a box.
TEST_F(ElevatedPartTest, AFolderThatTurnsIntoALinkIsNeverChangedThrough) {
    const auto removeEnglish = [] {
        testing::RecordingView view;
        view.ticked = {true, false, false, false, true, false};  // German and Italian stay, English goes
        ApplyLanguageSelection(view);
    };
    const struct {
        const char* what;
        std::vector<std::wstring> command;
        std::function<void()> installer;
    } runs[] = {
        {"the switch to Italian", {L"/elevated", L"mystswitch", L"italian", Myst()}, [] {}},
        {"the removal of English", {L"/elevated", L"installer", Myst()}, removeEnglish},
    };
    for (const auto& run : runs) {
        Lay({{1, Folders::Enabled}, {0, Folders::Disabled}, {4, Folders::Disabled}});
        files_->target.clear();
        files_->links.clear();
        files_->calls = 0;
        ASSERT_EQ(Run(run.command, run.installer), kElevatedDone) << run.what;
        ASSERT_TRUE(messages_->shown.empty()) << run.what << ": " << ::testing::PrintToString(Titles());
        const std::set<std::wstring> clean = Entries();
        const int calls = files_->calls;
        int refusals = 0, turned = 0;
        for (const std::wstring& target : {Data(), Myst(), root_.path(), Data() + L"\\english", Data() + L"\\xgerman"}) {
            for (int k = 1; k <= calls; ++k) {
                const std::string what = std::string(run.what) + ", " + ::testing::PrintToString(target) +
                                         " a link from call " + std::to_string(k);
                Lay({{1, Folders::Enabled}, {0, Folders::Disabled}, {4, Folders::Disabled}});
                registry_->Set(kMystKey, kMystLanguageValue, RegistryValue::OfText(L"english"));
                files_->links.clear();
                files_->violations.clear();
                files_->swapped = false;
                files_->calls = 0;
                files_->target = target;
                files_->swapAt = k;
                const int exit = Run(run.command, run.installer);
                EXPECT_TRUE(files_->violations.empty()) << what << ": " << ::testing::PrintToString(files_->violations);
                EXPECT_TRUE(exit == kElevatedDone || exit == kElevatedReported) << what;
                if (exit == kElevatedReported) {
                    EXPECT_FALSE(messages_->shown.empty()) << what;
                }
                if (messages_->shown.empty()) {
                    EXPECT_EQ(exit, kElevatedDone) << what;
                    EXPECT_EQ(Entries(), clean) << what << ": a run without a box ends as one without the link";
                } else {
                    ++refusals;  // the switch, or the installer's window, said why
                }
                turned += files_->swapped ? 1 : 0;
            }
        }
        EXPECT_GT(turned, 0) << run.what << ": no folder ever turned into a link";
        EXPECT_GT(refusals, 0) << run.what << ": no link was ever met";
    }
}

}  // namespace
}  // namespace pellarine
