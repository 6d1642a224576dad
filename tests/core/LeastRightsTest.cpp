// The starts and the installer button with the least rights that suffice: what the window makes
// itself, what it asks the elevated part for (a recording double of the runas start), when it asks
// nothing, and what a declined prompt, a refusal or a failure of the elevated part leave. Also the
// player's virtual copy of a game's value (VirtualStore).

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/Elevation.h"
#include "core/ElevatedCommand.h"
#include "core/GameLaunch.h"
#include "core/RegistryKeys.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/TextKeys.h"
#include "core/VirtualStore.h"
#include "host/HostFileSystem.h"
#include "host/HostServices.h"
#include "support/KeyEchoLanguage.h"
#include "support/MystLayout.h"
#include "support/ScopedGlobals.h"
#include "support/StartRecorder.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

namespace fs = std::filesystem;
using Folders = testing::LanguageFolders;
using Arguments = std::vector<std::wstring>;

constexpr FolderSecurity kProtected{.descriptor = Descriptor::Read, .owner = FolderOwner::Administrators};
constexpr FolderSecurity kPlayers{.descriptor = Descriptor::Read, .owner = FolderOwner::Other, .usersMayWrite = true,
                                  .usersMayReplace = true};

const std::wstring kMystCopy =
    L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\WOW6432Node\\Ubisoft\\Myst IV - Revelation\\1";
const std::wstring kUruCopy = L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\"
                              L"CurrentVersion\\Uninstall\\Uru - Ages beyond Myst";

class LeastRightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::HostServices host = host::InstallHostServices();
        registry_ = &host.registry;
        messages_ = &host.messages;
        rights_ = &host.rights;
        elevation_ = &host.elevation;
        CurrentServices().launcher = &launcher_;
        testing::UseKeyEchoLanguage(testing::kBareKeys);
        SharedState& state = State();
        state.LanguageCodes = testing::EveryLanguageCode();
        state.MystFolder = root_ / L"myst";
        state.UruFolder = root_ / L"uru";
        root_.MakeFolder(L"myst\\data");
        layout_.Arrange(1, Folders::Enabled);
        layout_.Arrange(0, Folders::Disabled);
        registry_->Set(kMystKey, kMystLanguageValue, RegistryValue::OfText(L"english"));
        registry_->Set(kUruKey, kUruLanguageValue, RegistryValue::OfText(L"en"));
        // Pellarine itself in a protected folder, so that it may ask.
        elevation_->program = L"c:\\program files\\pellarine\\pellarine.exe";
        for (const wchar_t* folder : {L"c:\\program files\\pellarine", L"c:\\program files", L"c:\\"})
            rights_->security[folder] = kProtected;
    }

    // Only administrators may change Myst IV's folders (Program Files), and the games' keys.
    void ProtectTheGame() {
        rights_->fallback = kProtected;
        registry_->SetReadOnly(Hive::LocalMachine, kMystKey);
        registry_->SetReadOnly(Hive::LocalMachine, kUruKey);
    }
    // The elevated part as it would end: `exitCode`, having made the switch when it is 0.
    void ElevatedPartEndsWith(int exitCode) {
        elevation_->run = [this, exitCode](const Arguments& arguments) {
            if (exitCode == kElevatedDone && arguments.size() > 2 && arguments[1] == L"mystswitch") {
                fs::rename(host::ToHostPath(Data(L"english")), host::ToHostPath(Data(L"xenglish")));
                fs::rename(host::ToHostPath(Data(L"xgerman")), host::ToHostPath(Data(L"german")));
            }
            return ElevatedRun{ElevatedRun::Kind::Ended, exitCode, {}};
        };
    }

    std::wstring Data(const std::wstring& name) const { return State().MystFolder + L"\\data\\" + name; }
    std::set<std::wstring> Entries() const {
        std::set<std::wstring> entries;
        for (const auto& entry : fs::directory_iterator(host::ToHostPath(State().MystFolder + L"\\data")))
            entries.insert(entry.path().filename().wstring());
        return entries;
    }
    std::wstring Value(Hive hive, const std::wstring& key, const wchar_t* name) {
        return registry_->ReadValue(hive, key, name, RegistryValue::OfText(L"<none>")).AsText();
    }
    std::vector<std::wstring> Titles() const {
        std::vector<std::wstring> titles;
        for (const auto& box : messages_->shown) titles.push_back(box.title);
        return titles;
    }

    testing::ScopedGlobals globals_;
    testing::TestFolder root_;
    testing::MystLayout layout_{root_, L"myst\\data"};
    testing::StartRecorder launcher_;
    testing::StillWindow window_;
    host::MemoryRegistry* registry_ = nullptr;
    host::RecordingMessageBoxes* messages_ = nullptr;
    host::HostRights* rights_ = nullptr;
    host::HostElevation* elevation_ = nullptr;
};

// In a folder the player may change, with keys the player may write (as under Wine), the window
// makes every change itself: no prompt.
TEST_F(LeastRightsTest, WhatThePlayerMayChangeIsChangedWithoutAPrompt) {
    EXPECT_FALSE(MystStartAsks(0));
    EXPECT_FALSE(InstallerAsks());
    EXPECT_EQ(RunMystWithLanguage(0, window_), LaunchOutcome::Started);
    EXPECT_EQ(Entries(), (std::set<std::wstring>{L"german", L"xenglish"}));
    EXPECT_EQ(Value(Hive::LocalMachine, kMystKey, kMystLanguageValue), L"german");
    EXPECT_FALSE(UruStartAsks(2));
    EXPECT_EQ(RunUruWithLanguage(2, UruFolderChoice::Uru, window_), LaunchOutcome::Started);
    EXPECT_EQ(Value(Hive::LocalMachine, kUruKey, kUruLanguageValue), L"fr");
    EXPECT_TRUE(elevation_->runs.empty());
    EXPECT_TRUE(messages_->shown.empty());
}

// Under Program Files the elevated part makes the whole switch, then the window starts the game.
TEST_F(LeastRightsTest, WhereOnlyAdministratorsMayTheElevatedPartMakesTheSwitch) {
    ProtectTheGame();
    ElevatedPartEndsWith(kElevatedDone);
    EXPECT_TRUE(MystStartAsks(0));
    EXPECT_TRUE(InstallerAsks());
    EXPECT_EQ(RunMystWithLanguage(0, window_), LaunchOutcome::Started);
    EXPECT_EQ(elevation_->runs, (std::vector<Arguments>{{L"/elevated", L"mystswitch", L"german", State().MystFolder}}));
    EXPECT_EQ(launcher_.started, std::vector<std::wstring>{State().MystFolder + L"\\bin\\myst4.exe"});
    EXPECT_TRUE(messages_->shown.empty());
}

// The folders the player may change, the key not: the window renames, the elevated part writes
// the value; declined, the renames are taken back.
TEST_F(LeastRightsTest, OnlyTheValueGoesToTheElevatedPartAndADeclinedPromptChangesNothing) {
    registry_->SetReadOnly(Hive::LocalMachine, kMystKey);
    EXPECT_TRUE(MystStartAsks(0));
    elevation_->run = [this](const Arguments&) {
        EXPECT_EQ(Entries(), (std::set<std::wstring>{L"german", L"xenglish"})) << "renamed before the prompt";
        return ElevatedRun{ElevatedRun::Kind::Declined, 0, {}};
    };
    const std::set<std::wstring> before = Entries();
    EXPECT_EQ(RunMystWithLanguage(0, window_), LaunchOutcome::Declined);
    EXPECT_EQ(elevation_->runs, (std::vector<Arguments>{{L"/elevated", L"mystlanguage", L"german"}}));
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(messages_->shown.empty()) << "no box for a declined prompt";
    EXPECT_TRUE(launcher_.started.empty());

    ElevatedPartEndsWith(kElevatedDone);
    EXPECT_EQ(RunMystWithLanguage(0, window_), LaunchOutcome::Started);
    EXPECT_EQ(Entries(), (std::set<std::wstring>{L"german", L"xenglish"}));
}

// Nothing to rename and the value already set: no prompt, even where only administrators may
// change anything.
TEST_F(LeastRightsTest, TheLanguageAlreadySetAsksNothing) {
    ProtectTheGame();
    EXPECT_FALSE(MystStartAsks(1));
    EXPECT_FALSE(UruStartAsks(1));
    EXPECT_TRUE(UruStartAsks(0));
    EXPECT_EQ(RunMystWithLanguage(1, window_), LaunchOutcome::Started);
    EXPECT_EQ(RunUruWithLanguage(1, UruFolderChoice::Uru, window_), LaunchOutcome::Started);
    EXPECT_TRUE(elevation_->runs.empty());
    EXPECT_EQ(launcher_.started.size(), 2u);
}

// Whatever the elevated part came to, the game starts only after it made the change; a part that
// said why itself gets no second box.
TEST_F(LeastRightsTest, TheGameStartsOnlyWhenTheElevatedPartMadeTheChange) {
    ProtectTheGame();
    const struct {
        const char* what;
        ElevatedRun::Kind kind;
        int exitCode;
        const wchar_t* reason;
        std::vector<std::wstring> titles;
        LaunchOutcome outcome;
    } cases[] = {
        {"declined", ElevatedRun::Kind::Declined, 0, L"", {}, LaunchOutcome::Declined},
        {"refused, and said why", ElevatedRun::Kind::Ended, kElevatedReported, L"", {}, LaunchOutcome::ElevatedFailed},
        {"ended by a fault", ElevatedRun::Kind::Ended, static_cast<int>(0xC0000005u), L"",
         {std::wstring(text::kErrorElevatedPart.title)}, LaunchOutcome::ElevatedFailed},
        {"not started", ElevatedRun::Kind::NotStarted, 0, L"The service cannot be started. (1058)",
         {std::wstring(text::kErrorElevatedPart.title)}, LaunchOutcome::ElevatedFailed},
    };
    const std::set<std::wstring> before = Entries();
    for (const auto& c : cases) {
        messages_->shown.clear();
        elevation_->run = [&c](const Arguments&) { return ElevatedRun{c.kind, c.exitCode, c.reason}; };
        EXPECT_EQ(RunMystWithLanguage(0, window_), c.outcome) << c.what;
        EXPECT_EQ(Titles(), c.titles) << c.what;
        EXPECT_TRUE(launcher_.started.empty()) << c.what;
        EXPECT_EQ(Entries(), before) << c.what;
    }
    EXPECT_NE(messages_->shown.at(0).text.find(L"(1058)"), std::wstring::npos) << "the system's reason";
    elevation_->run = [](const Arguments&) { return ElevatedRun{ElevatedRun::Kind::Ended, static_cast<int>(0xC0000005u), {}}; };
    messages_->shown.clear();
    RunMystWithLanguage(0, window_);
    EXPECT_NE(messages_->shown.at(0).text.find(L"0xC0000005"), std::wstring::npos) << "a fault's code as people know it";
}

// A protected game below a folder others may change, or one whose rights cannot be read, is
// refused before anything: no prompt, one box naming the folder.
TEST_F(LeastRightsTest, AChangeThatCannotBeMadeSafelyIsRefusedWithoutAPrompt) {
    ProtectTheGame();
    const struct {
        const char* what;
        FolderSecurity above;
        std::wstring_view title;
    } cases[] = {
        {"open to users above", kPlayers, text::kErrorNotProtected.title},
        {"not readable above", {.descriptor = Descriptor::Unreadable}, text::kErrorRightsUnknown.title},
    };
    const std::set<std::wstring> before = Entries();
    for (const auto& c : cases) {
        messages_->shown.clear();
        rights_->security[root_.path()] = c.above;
        EXPECT_FALSE(MystStartAsks(0)) << c.what;
        EXPECT_FALSE(InstallerAsks()) << c.what;
        EXPECT_EQ(RunMystWithLanguage(0, window_), LaunchOutcome::Refused) << c.what;
        ASSERT_EQ(Titles(), std::vector<std::wstring>{std::wstring(c.title)}) << c.what;
        EXPECT_NE(messages_->shown[0].text.find(L"\r\n" + root_.path() + L"\r\n"), std::wstring::npos) << c.what;
        EXPECT_TRUE(elevation_->runs.empty()) << c.what;
        EXPECT_EQ(Entries(), before) << c.what;
    }
}

// A Pellarine in a folder others may change (a portable copy in Downloads) asks for nothing: a
// program put in its place there would get the rights.
TEST_F(LeastRightsTest, FromAFolderOthersMayChangeNothingIsAsked) {
    ProtectTheGame();
    elevation_->program = root_ / L"portable\\pellarine.exe";
    rights_->security[root_ / L"portable"] = kPlayers;
    EXPECT_FALSE(MystStartAsks(0)) << "no shield: a press does not ask";
    EXPECT_FALSE(UruStartAsks(0));
    EXPECT_FALSE(InstallerAsks());
    EXPECT_EQ(RunMystWithLanguage(0, window_), LaunchOutcome::ElevatedFailed);
    EXPECT_EQ(Titles(), std::vector<std::wstring>{std::wstring(text::kErrorProgramFolder.title)});
    EXPECT_NE(messages_->shown[0].text.find(root_ / L"portable"), std::wstring::npos);
    EXPECT_TRUE(elevation_->runs.empty());
}

TEST(VirtualStoreKey, IsThePlayersCopyOfThe32BitKey) {
    EXPECT_EQ(VirtualStoreKey(kMystKey, true), kMystCopy);
    EXPECT_EQ(VirtualStoreKey(L"SOFTWARE\\Ubisoft\\Myst IV - Revelation\\1", false),
              L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\Ubisoft\\Myst IV - Revelation\\1");
    EXPECT_EQ(VirtualStoreKey(L"System\\CurrentControlSet", true), L"") << "only Software is virtualised";
    EXPECT_EQ(VirtualStoreKey(L"Software", true), L"");
}

// A copy the game's own menu (or the player by hand) left under VirtualStore would hide the value
// Pellarine saved: it goes, after the value is saved, and so does one that hides a value that
// already held. The copy's other values stay.
TEST_F(LeastRightsTest, ThePlayersCopyOfTheValueGoesOnceTheValueHolds) {
    for (const bool wow6432Node : {true, false}) {
        registry_->wow6432Node = wow6432Node;
        const std::wstring mystCopy = VirtualStoreKey(kMystKey, wow6432Node), uruCopy = VirtualStoreKey(kUruKey, wow6432Node);
        EXPECT_EQ(mystCopy == kMystCopy, wow6432Node);
        EXPECT_EQ(uruCopy == kUruCopy, wow6432Node);
        registry_->Set(Hive::CurrentUser, mystCopy, kMystLanguageValue, RegistryValue::OfText(L"french"));
        registry_->Set(Hive::CurrentUser, mystCopy, L"Product_Path", RegistryValue::OfText(L"c:\\elsewhere"));
        registry_->Set(Hive::CurrentUser, uruCopy, kUruLanguageValue, RegistryValue::OfText(L"de"));

        EXPECT_EQ(RunMystWithLanguage(0, window_), LaunchOutcome::Started);
        EXPECT_EQ(Value(Hive::CurrentUser, mystCopy, kMystLanguageValue), L"<none>");
        EXPECT_EQ(Value(Hive::CurrentUser, mystCopy, L"Product_Path"), L"c:\\elsewhere");
        // Already set: nothing to write, but the copy would still hide it.
        EXPECT_EQ(RunUruWithLanguage(1, UruFolderChoice::Uru, window_), LaunchOutcome::Started);
        EXPECT_EQ(Value(Hive::CurrentUser, uruCopy, kUruLanguageValue), L"<none>");
        EXPECT_EQ(Value(Hive::LocalMachine, kUruKey, kUruLanguageValue), L"en");
        layout_.Arrange(1, Folders::Enabled);  // back to English for the next round
        fs::remove_all(host::ToHostPath(Data(L"xenglish")));
        registry_->Set(kMystKey, kMystLanguageValue, RegistryValue::OfText(L"english"));
    }
}

// A declined prompt leaves the copy too: nothing changes.
TEST_F(LeastRightsTest, ADeclinedPromptLeavesThePlayersCopy) {
    registry_->SetReadOnly(Hive::LocalMachine, kUruKey);
    registry_->Set(Hive::CurrentUser, kUruCopy, kUruLanguageValue, RegistryValue::OfText(L"de"));
    elevation_->run = [](const Arguments&) { return ElevatedRun{ElevatedRun::Kind::Declined, 0, {}}; };
    EXPECT_EQ(RunUruWithLanguage(2, UruFolderChoice::Uru, window_), LaunchOutcome::Declined);
    EXPECT_EQ(elevation_->runs, (std::vector<Arguments>{{L"/elevated", L"urulanguage", L"fr"}}));
    EXPECT_EQ(Value(Hive::CurrentUser, kUruCopy, kUruLanguageValue), L"de");
    EXPECT_TRUE(messages_->shown.empty());
}

}  // namespace
}  // namespace pellarine
