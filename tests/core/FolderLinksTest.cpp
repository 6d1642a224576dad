// Links (junctions, symbolic links) in Myst IV's language folders and as the journal's target. Run
// with administrator rights, the language switch, the installer and the extraction refuse them
// before changing anything; with the player's rights a link leads only where the player may write
// anyway, and they go ahead.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/ExtractCommand.h"
#include "core/FolderLinks.h"
#include "core/GameLaunch.h"
#include "core/LanguageFile.h"
#include "core/LanguageInstaller.h"
#include "core/RegistryKeys.h"
#include "core/RunRecord.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/TextKeys.h"
#include "host/HostFileSystem.h"
#include "host/HostServices.h"
#include "support/FakeDiskSpace.h"
#include "support/ForwardingFileSystem.h"
#include "support/KeyEchoLanguage.h"
#include "support/MystLayout.h"
#include "support/SavegameBuilder.h"
#include "support/ScopedGlobals.h"
#include "support/StartRecorder.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

namespace fs = std::filesystem;
using Folders = testing::LanguageFolders;

// The host file system, reporting the paths it is told as reparse points and noting every change.
class LinkReportingFiles final : public testing::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    LinkState LookAtLink(const std::wstring& path) override {
        if (links.count(path) > 0) return LinkState::Link;
        if (unreadable.count(path) > 0) return LinkState::Unknown;
        return ForwardingFileSystem::LookAtLink(path);
    }
    Status RenamePath(const std::wstring& from, const std::wstring& to) override {
        changes.push_back(L"rename " + from);
        return ForwardingFileSystem::RenamePath(from, to);
    }
    Status RenameReplacing(const std::wstring& from, const std::wstring& to) override {
        changes.push_back(L"replace " + to);
        return ForwardingFileSystem::RenameReplacing(from, to);
    }
    Status DeletePath(const std::wstring& path, ListingScope scope) override {
        if (PathExists(path, scope)) changes.push_back(L"delete " + path);
        return ForwardingFileSystem::DeletePath(path, scope);
    }
    Status CreateFolder(const std::wstring& path) override {
        changes.push_back(L"create folder " + path);
        return ForwardingFileSystem::CreateFolder(path);
    }
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override {
        changes.push_back(L"create " + path);
        return ForwardingFileSystem::CreateForWriting(path);
    }
    std::set<std::wstring> links;
    std::set<std::wstring> unreadable;  // entries whose look fails
    std::vector<std::wstring> changes;
};

// Every language ticked: the installer would add all that are missing.
class AllTicked final : public InstallerWindowView {
public:
    void SetStatus(const std::wstring&) override {}
    bool IsLanguageTicked(std::size_t) const override { return true; }
};

// Nothing ticked: the installer would remove every language.
class NothingTicked final : public InstallerWindowView {
public:
    void SetStatus(const std::wstring&) override {}
    bool IsLanguageTicked(std::size_t) const override { return false; }
};

class FolderLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::HostServices host = host::InstallHostServices();
        registry_ = &host.registry;
        messages_ = &host.messages;
        rights_ = &host.rights;
        rights_->administrator = true;
        Services& services = CurrentServices();
        files_ = std::make_unique<LinkReportingFiles>(*services.files);
        services.files = files_.get();
        services.launcher = &launcher_;
        services.diskSpace = &disk_;
        testing::UseKeyEchoLanguage(testing::kBareKeys);
        SharedState& state = State();
        state.LanguageCodes = testing::EveryLanguageCode();
        state.MystFolder = root_ / L"myst";
        root_.MakeFolder(L"myst\\data");
        layout_.Arrange(0, Folders::Enabled);
        layout_.Arrange(1, Folders::Disabled);
        layout_.Arrange(2, Folders::Disabled);
        DetectInstalledLanguages();
    }
    std::wstring Data(const std::wstring& name) const { return State().MystFolder + L"\\data" + name; }

    // One box, the link's, naming `path`.
    void ExpectRefusalNaming(const std::wstring& path, const char* what) {
        ASSERT_EQ(messages_->shown.size(), 1u) << what;
        EXPECT_EQ(messages_->shown[0].title, text::kErrorReparsePoint.title) << what;
        EXPECT_NE(messages_->shown[0].text.find(L"\r\n" + path + L"\r\n"), std::wstring::npos) << what;
        EXPECT_NE(messages_->shown[0].text.find(text::kErrorReparsePoint.text2), std::wstring::npos) << what;
    }

    testing::ScopedGlobals globals_;
    testing::TestFolder root_;
    testing::MystLayout layout_{root_, L"myst\\data"};
    std::unique_ptr<LinkReportingFiles> files_;
    testing::StartRecorder launcher_;
    testing::FakeDiskSpace disk_;
    host::MemoryRegistry* registry_ = nullptr;
    host::RecordingMessageBoxes* messages_ = nullptr;
    host::HostRights* rights_ = nullptr;
};

TEST_F(FolderLinksTest, TheMystEntriesAreTheDataFolderEachLanguagesFoldersAndTheirFiles) {
    const std::vector<std::wstring> entries = MystLanguageEntries();
    EXPECT_EQ(entries.front(), Data(L""));
    for (const std::wstring name :
         {L"\\german", L"\\xgerman", L"\\xdutch", L"\\german\\sound.m4b", L"\\xfrench\\data.m4b",
          L"\\xspanish\\sound.m4b.copying", L"\\italian\\data.m4b.removing"}) {
        EXPECT_TRUE(std::find(entries.begin(), entries.end(), Data(name)) != entries.end())
            << "no entry " << ::testing::PrintToString(Data(name));
    }
    EXPECT_EQ(entries.size(), 1u + kLanguageCount * 2 * (1 + 2 * 3))
        << "the data folder, two folders a language, six names each";
}

// Whichever entry is the link, the switch and the installer show one box naming it and change
// nothing: no rename, no value written, no copy or deletion, no game started.
TEST_F(FolderLinksTest, ALinkAmongTheLanguageEntriesStopsTheSwitchAndTheInstallerBeforeAnyChange) {
    const std::wstring links[] = {L"", L"\\german", L"\\xenglish", L"\\xdutch", L"\\german\\sound.m4b",
                                  L"\\xfrench\\data.m4b.copying", L"\\xenglish\\sound.m4b.removing"};
    for (const std::wstring& link : links) {
        const std::string what = ::testing::PrintToString(L"link at data" + link);
        files_->links = {Data(link)};

        messages_->shown.clear();
        testing::StillWindow window;
        EXPECT_EQ(RunMystWithLanguage(1, window), LaunchOutcome::LinkRefused) << what;
        ExpectRefusalNaming(Data(link), what.c_str());

        messages_->shown.clear();
        AllTicked view;
        EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::RefusedReparsePoint) << what;
        ExpectRefusalNaming(Data(link), what.c_str());

        EXPECT_TRUE(files_->changes.empty()) << what << ": " << ::testing::PrintToString(files_->changes.front());
        EXPECT_TRUE(launcher_.started.empty()) << what;
        EXPECT_EQ(registry_->ReadValue(Hive::LocalMachine, kMystKey, kMystLanguageValue, RegistryValue::OfText(L"<none>"))
                      .AsText(),
                  L"<none>")
            << what;
    }
}

// Every name a run record gives is looked at before the recovery changes anything: the files it
// set aside (".kept", numbered names too), its copies and its folders, not only the names the
// planning looks at.
TEST_F(FolderLinksTest, ALinkAmongTheNamesOfARunRecordStopsTheRecoveryBeforeAnyChange) {
    RunRecord record;
    record.kind = RunKind::Adding;
    record.stage = RunStage::Finish;
    record.folders = {L"xdutch"};
    record.adds = {{L"xfrench\\data.m4b", L"xfrench\\data.m4b.copying", L"xfrench\\data.m4b.kept"},
                   {L"xfrench\\sound.m4b", L"xfrench\\sound.m4b.copying3", L"xfrench\\sound.m4b.kept2"},
                   {L"xdutch\\sound.m4b", L"xdutch\\sound.m4b.copying", L""}};
    // The record and every folder above it are the administrators' alone: the record is trusted.
    rights_->fallback = {.descriptor = Descriptor::Read, .owner = FolderOwner::Administrators};
    const std::wstring names[] = {L"\\xfrench\\data.m4b.kept", L"\\xfrench\\sound.m4b.kept2",
                                  L"\\xfrench\\sound.m4b.copying3", L"\\xdutch", L"\\xdutch\\sound.m4b"};
    for (const std::wstring& name : names) {
        const std::string what = ::testing::PrintToString(L"link at data" + name);
        root_.MakeFile(L"myst\\data\\xfrench\\data.m4b.kept", "the player's own French data");
        root_.MakeFile(std::wstring(L"myst\\data\\") + kRunRecordName, FormatRunRecord(record));
        files_->links = {Data(name)};
        files_->changes.clear();
        messages_->shown.clear();
        NothingTicked view;
        ApplyLanguageSelection(view);
        ExpectRefusalNaming(Data(name), what.c_str());
        EXPECT_TRUE(files_->changes.empty()) << what << ": " << ::testing::PrintToString(files_->changes.front());
        EXPECT_EQ(root_.ReadFile(L"myst\\data\\xfrench\\data.m4b.kept"), "the player's own French data") << what;
    }
}

// A whole new version of a record alone is the record, and so is trusted no more than the record
// itself: with administrator rights, one another user may have put there is not even renamed.
TEST_F(FolderLinksTest, AnUntrustedNewVersionOfARecordIsNotTakenForTheRecord) {
    RunRecord record;
    record.kind = RunKind::Removing;
    record.folders = {L"xenglish"};
    const std::wstring update = std::wstring(L"myst\\data\\") + kRunRecordUpdateName;
    root_.MakeFile(update, FormatRunRecord(record));
    NothingTicked view;
    ApplyLanguageSelection(view);
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].title, text::kErrorRecordNotTrusted.title);
    EXPECT_TRUE(files_->changes.empty()) << ::testing::PrintToString(files_->changes.front());
    EXPECT_TRUE(root_.Exists(update));
}

// An entry that could not be looked at may be a link all the same: the switch and the installer
// stop with the look-up box naming it, and change nothing.
TEST_F(FolderLinksTest, AnEntryThatCannotBeLookedAtStopsTheSwitchAndTheInstallerToo) {
    files_->unreadable = {Data(L"\\xfrench")};
    testing::StillWindow window;
    EXPECT_EQ(RunMystWithLanguage(1, window), LaunchOutcome::LinkRefused);
    AllTicked view;
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished) << "as any look that fails";
    ASSERT_EQ(messages_->shown.size(), 2u);
    for (const auto& shown : messages_->shown) {
        EXPECT_EQ(shown.title, text::kErrorLookUp.title);
        EXPECT_NE(shown.text.find(L"\r\n" + Data(L"\\xfrench") + L"\r\n"), std::wstring::npos);
    }
    EXPECT_TRUE(files_->changes.empty());
    EXPECT_TRUE(launcher_.started.empty());
}

TEST_F(FolderLinksTest, WithoutLinksTheSwitchGoesAhead) {
    testing::StillWindow window;
    EXPECT_EQ(RunMystWithLanguage(1, window), LaunchOutcome::Started);
    EXPECT_TRUE(messages_->shown.empty());
    EXPECT_EQ(launcher_.started, std::vector<std::wstring>{State().MystFolder + L"\\bin\\myst4.exe"});
}

// With the player's rights (Pellarine as it starts) nothing is refused for a link: a game moved to
// another drive with a junction switches and starts, and pages go into a linked target folder.
TEST_F(FolderLinksTest, WithThePlayersRightsALinkIsFollowed) {
    rights_->administrator = false;
    files_->links = {Data(L""), Data(L"\\xenglish")};
    testing::StillWindow window;
    EXPECT_EQ(RunMystWithLanguage(1, window), LaunchOutcome::Started);
    EXPECT_TRUE(messages_->shown.empty()) << ::testing::PrintToString(messages_->shown.front().title);
    EXPECT_TRUE(root_.Exists(L"myst\\data\\english"));
    EXPECT_TRUE(root_.Exists(L"myst\\data\\xgerman"));

    root_.MakeFile(L"game.m4s", SavegameBuilder().Page(u"one", std::nullopt).End().bytes());
    root_.MakeFolder(L"pages");
    files_->links = {root_ / L"pages"};
    std::vector<std::wstring> statuses;
    const ExtractCommandOutcome outcome =
        RunExtractCommand({root_ / L"game.m4s", root_ / L"pages", L"image<3>", L"page<3>"},
                          [&statuses](const std::wstring& status) { statuses.push_back(status); });
    EXPECT_EQ(outcome.result, ExtractCommandResult::Extracted);
    EXPECT_FALSE(statuses.empty());
    EXPECT_TRUE(root_.Exists(L"pages\\page001.txt"));
    for (const auto& box : messages_->shown) EXPECT_NE(box.title, text::kErrorReparsePoint.title);
}

// A real symbolic link, as the host's file system has them: a disabled language folder that leads
// into another folder.
TEST_F(FolderLinksTest, ARealSymbolicLinkIsRefusedLikeAJunction) {
    root_.MakeFolder(L"elsewhere");
    std::error_code error;
    fs::create_directory_symlink(host::ToHostPath(root_ / L"elsewhere"), host::ToHostPath(Data(L"\\xitalian")), error);
    // Under Wine the C++ library makes none; tests/win makes one the host's way there.
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    testing::StillWindow window;
    EXPECT_EQ(RunMystWithLanguage(4, window), LaunchOutcome::LinkRefused);
    ExpectRefusalNaming(Data(L"\\xitalian"), "symbolic link");
    EXPECT_TRUE(files_->changes.empty());
}

// The journal's target folder: a link there is refused before the savegame is even read.
TEST_F(FolderLinksTest, TheJournalsTargetFolderMayNotBeALink) {
    root_.MakeFile(L"game.m4s", "not read");
    root_.MakeFolder(L"pages");
    files_->links = {root_ / L"pages"};
    const ExtractCommandOutcome outcome =
        RunExtractCommand({root_ / L"game.m4s", root_ / L"pages", L"image%n2", L"text%n2"}, [](const std::wstring&) {});
    EXPECT_EQ(outcome.result, ExtractCommandResult::InvalidInput);
    EXPECT_FALSE(outcome.journal.has_value()) << "the savegame was read";
    ExpectRefusalNaming(root_ / L"pages", "target");
    EXPECT_TRUE(files_->changes.empty());
}

}  // namespace
}  // namespace pellarine
