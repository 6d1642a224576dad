// Switching a game's language and starting it, on real folders in a temp folder, with the in-memory
// registry and a launcher that records instead of starting anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "core/GameLaunch.h"
#include "core/LanguageFile.h"
#include "core/RegistryKeys.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "host/HostFileSystem.h"
#include "host/HostServices.h"
#include "support/ForwardingFileSystem.h"
#include "support/KeyEchoLanguage.h"
#include "support/MystLayout.h"
#include "support/ScopedGlobals.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

namespace fs = std::filesystem;

using testing::kLanguageFolders;
using Folders = testing::LanguageFolders;

// One log of everything the launch does, so tests can check the order.
using Log = std::vector<std::wstring>;

// The main window and its event pump.
class LoggingWindow final : public LaunchWindow, public EventPump {
public:
    explicit LoggingWindow(Log& log) : log_(log) {}
    void Hide() override { log_.push_back(L"hide"); }
    void Show() override { log_.push_back(L"show"); }
    void ProcessPendingEvents() override { log_.push_back(L"events"); }

private:
    Log& log_;
};

// Records folder changes and starts; fails for the paths it is told to.
class RecordingLauncher final : public Launcher {
public:
    explicit RecordingLauncher(Log& log) : log_(log) {}
    std::wstring CurrentFolder() override { return current; }
    Status SetCurrentFolder(const std::wstring& path) override {
        log_.push_back(L"folder " + path);
        if (failFolders.count(path)) return Status::Failed(L"no such folder");
        current = path;
        return Status::Ok();
    }
    Status StartProgram(const std::wstring& executable, WindowShowValue show) override {
        log_.push_back(L"start " + executable + L" " + std::to_wstring(static_cast<int>(show)));
        return failStart ? Status::Failed(L"no such program") : Status::Ok();
    }
    void EndProgram() override { log_.push_back(L"end"); }

    std::wstring current = L"c:\\pellarine";
    std::set<std::wstring> failFolders;
    bool failStart = false;

private:
    Log& log_;
};

// The in-memory registry, logging each write, or refusing it when told to.
class LoggingRegistry final : public Registry {
public:
    LoggingRegistry(Registry& inner, Log& log) : inner_(inner), log_(log) {}
    RegistryValue ReadValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                            const RegistryValue& defaultValue) override {
        return inner_.ReadValue(hive, subKey, valueName, defaultValue);
    }
    Status WriteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName, const RegistryValue& value,
                      std::uint32_t valueType) override {
        log_.push_back(L"write " + valueName + L"=" + value.AsText());
        if (refuse) return Status::Failed(kRefusal);
        return inner_.WriteValue(hive, subKey, valueName, value, valueType);
    }
    Status DeleteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName) override {
        log_.push_back(L"delete " + valueName);
        return inner_.DeleteValue(hive, subKey, valueName);
    }
    bool MayWriteKey(Hive hive, const std::wstring& subKey) override { return inner_.MayWriteKey(hive, subKey); }
    bool ThirtyTwoBitViewIsWow6432Node() override { return inner_.ThirtyTwoBitViewIsWow6432Node(); }
    static constexpr const wchar_t* kRefusal = L"Access is denied. (5)";
    bool refuse = false;

private:
    Registry& inner_;
    Log& log_;
};

// The host file system, refusing the renames whose source it is told.
class FaultyFiles final : public testing::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    Status RenamePath(const std::wstring& from, const std::wstring& to) override {
        if (refuseFrom.count(from)) return Status::Failed(L"in use");
        renamed.push_back(to.substr(to.rfind(L'\\') + 1));
        return ForwardingFileSystem::RenamePath(from, to);
    }
    Presence LookUp(const std::wstring& path, ListingScope scope) override {
        if (unreadable.count(path)) return Presence::Unknown;
        return ForwardingFileSystem::LookUp(path, scope);
    }
    std::set<std::wstring> refuseFrom;
    std::set<std::wstring> unreadable;  // paths whose listing fails
    std::vector<std::wstring> renamed;  // the new name of each rename made, in order
};

class GameLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::HostServices host = host::InstallHostServices();
        memoryRegistry_ = &host.registry;
        messages_ = &host.messages;
        Services& services = CurrentServices();
        realFiles_ = services.files;
        files_ = std::make_unique<FaultyFiles>(*realFiles_);
        registry_ = std::make_unique<LoggingRegistry>(host.registry, log_);
        services.files = files_.get();
        services.registry = registry_.get();
        services.events = &window_;
        services.launcher = &launcher_;

        root_.MakeFolder(L"myst\\data");
        // Every text is its own key, so a box shows which message it is.
        testing::UseKeyEchoLanguage(testing::kBareKeys);

        SharedState& state = State();
        state.LanguageCodes = testing::EveryLanguageCode();
        state.MystFolder = root_ / L"myst";
    }

    fs::path Data() const { return host::ToHostPath(root_ / L"myst\\data"); }
    std::wstring DataPath(const std::wstring& name) const { return State().MystFolder + L"\\data\\" + name; }

    // The next case of a table: an empty data folder laid out as `layout`, no language value, the log
    // and the recorded boxes emptied.
    void ArrangeAfresh(const std::map<int, Folders>& layout) {
        fs::remove_all(Data());
        fs::create_directory(Data());
        // Ignored: the value may not be there yet, which is as good.
        static_cast<void>(memoryRegistry_->DeleteValue(Hive::LocalMachine, kMystKey, kMystLanguageValue));
        log_.clear();
        messages_->shown.clear();
        Arrange(layout);
    }
    void Arrange(const std::map<int, Folders>& layout) {
        for (const auto& [index, folders] : layout) layout_.Arrange(index, folders);
    }

    // "german/ xenglish/ xfrench" style: every entry of the data folder, folders with a slash.
    std::set<std::wstring> Entries() const {
        std::set<std::wstring> entries;
        for (const auto& entry : fs::directory_iterator(Data())) {
            entries.insert(entry.path().filename().wstring() + (entry.is_directory() ? L"/" : L""));
        }
        return entries;
    }

    std::wstring Registered(const wchar_t* key, const wchar_t* name) {
        return memoryRegistry_->ReadValue(Hive::LocalMachine, key, name, RegistryValue::OfText(L"<none>")).AsText();
    }

    std::vector<std::wstring> Titles() const {
        std::vector<std::wstring> titles;
        for (const auto& box : messages_->shown) titles.push_back(box.title);
        return titles;
    }

    bool Logged(const std::wstring& entry) const { return std::find(log_.begin(), log_.end(), entry) != log_.end(); }

    testing::ScopedGlobals globals_;
    testing::TestFolder root_;
    testing::MystLayout layout_{root_, L"myst\\data"};
    Log log_;
    LoggingWindow window_{log_};
    RecordingLauncher launcher_{log_};
    FileSystem* realFiles_ = nullptr;
    std::unique_ptr<FaultyFiles> files_;
    std::unique_ptr<LoggingRegistry> registry_;
    host::MemoryRegistry* memoryRegistry_ = nullptr;
    host::RecordingMessageBoxes* messages_ = nullptr;
};

TEST_F(GameLaunchTest, MystSwitchLeavesOnlyTheChosenLanguageEnabled) {
    struct Case {
        const char* what;
        std::map<int, Folders> before;
        std::uint8_t chosen;
        std::set<std::wstring> after;
    };
    const Case cases[] = {
        {"spanish from disabled, english enabled before", {{1, Folders::Enabled}, {3, Folders::Disabled}}, 3,
         {L"xenglish/", L"spanish/"}},
        {"chosen already enabled, all others disabled: no rename",
         {{0, Folders::Disabled}, {1, Folders::Enabled}, {2, Folders::Disabled}, {3, Folders::Disabled},
          {4, Folders::Disabled}, {5, Folders::Disabled}},
         1, {L"xgerman/", L"english/", L"xfrench/", L"xspanish/", L"xitalian/", L"xdutch/"}},
        {"every language enabled, the first chosen",
         {{0, Folders::Enabled}, {1, Folders::Enabled}, {2, Folders::Enabled}, {3, Folders::Enabled},
          {4, Folders::Enabled}, {5, Folders::Enabled}},
         0, {L"german/", L"xenglish/", L"xfrench/", L"xspanish/", L"xitalian/", L"xdutch/"}},
        {"disabled ones stay, absent ones are skipped, the last chosen",
         {{0, Folders::Disabled}, {2, Folders::Enabled}, {5, Folders::Disabled}}, 5,
         {L"xgerman/", L"xfrench/", L"dutch/"}},
        {"a plain file of a folder's name is renamed like a folder",
         {{0, Folders::EnabledFile}, {4, Folders::DisabledFile}}, 4, {L"xgerman", L"italian"}},
        {"a chosen language without any folder: the others are still disabled", {{1, Folders::Enabled}}, 2,
         {L"xenglish/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        fs::create_directory(Data());
        // Ignored: the value may not be there yet, which is as good.
        static_cast<void>(memoryRegistry_->DeleteValue(Hive::LocalMachine, kMystKey, kMystLanguageValue));
        log_.clear();
        Arrange(c.before);

        EXPECT_EQ(RunMystWithLanguage(c.chosen, window_), LaunchOutcome::Started);
        EXPECT_EQ(Entries(), c.after);
        EXPECT_EQ(Registered(kMystKey, L"Product_Language"), kLanguageFolders[c.chosen]);
        EXPECT_TRUE(Logged(L"end"));
        EXPECT_TRUE(messages_->shown.empty());
    }
}

TEST_F(GameLaunchTest, EachMystLanguageStartsFromItsDisabledFolder) {
    for (std::uint8_t chosen = 0; chosen < kLanguageCount; ++chosen) {
        SCOPED_TRACE(chosen);
        // The language before it in the list is the enabled one, as after an earlier start.
        fs::remove_all(Data());
        fs::create_directory(Data());
        std::map<int, Folders> layout;
        const std::size_t before = (chosen + kLanguageCount - 1) % kLanguageCount;
        for (std::size_t i = 0; i < kLanguageCount; ++i) {
            layout[static_cast<int>(i)] = i == before ? Folders::Enabled : Folders::Disabled;
        }
        Arrange(layout);

        ASSERT_EQ(RunMystWithLanguage(chosen, window_), LaunchOutcome::Started);
        for (std::size_t i = 0; i < kLanguageCount; ++i) {
            const std::wstring expected = (i == chosen ? L"" : L"x") + std::wstring(kLanguageFolders[i]);
            EXPECT_TRUE(fs::is_regular_file(Data() / expected / "sound.m4b")) << i;
        }
        EXPECT_EQ(Registered(kMystKey, L"Product_Language"), kLanguageFolders[chosen]);
    }
}

// Every other language is disabled before the chosen one is enabled, so that a switch cut off at any
// point never leaves two languages enabled.
TEST_F(GameLaunchTest, TheChosenLanguageIsEnabledLast) {
    Arrange({{0, Folders::Disabled}, {2, Folders::Disabled}, {4, Folders::Enabled}, {5, Folders::Enabled}});
    EXPECT_EQ(RunMystWithLanguage(2, window_), LaunchOutcome::Started);
    EXPECT_EQ(files_->renamed, (std::vector<std::wstring>{L"xitalian", L"xdutch", L"french"}));
}

TEST_F(GameLaunchTest, MystStartRunsItsStepsInOrder) {
    Arrange({{1, Folders::Enabled}, {3, Folders::Disabled}});
    const std::wstring myst = State().MystFolder;

    EXPECT_EQ(RunMystWithLanguage(3, window_), LaunchOutcome::Started);
    const Log expected = {L"write Product_Language=spanish", L"delete Product_Language",
                          L"hide",
                          L"events",
                          L"folder " + myst.substr(0, 1) + L":\\",
                          L"folder " + myst,
                          L"start " + myst + L"\\bin\\myst4.exe 2",
                          L"end"};
    EXPECT_EQ(log_, expected);
}

TEST_F(GameLaunchTest, FailedRenameUndoesTheRenamesAlreadyMadeAndStartsNothing) {
    struct Case {
        const char* what;
        std::map<int, Folders> before;
        std::uint8_t chosen;
        const wchar_t* named;      // the folder the message names
        const char* extraFile;     // a plain file in the way, or nullptr
    };
    const Case cases[] = {
        {"both folders of the chosen language", {{0, Folders::Enabled}, {1, Folders::Enabled}, {3, Folders::Both}}, 3,
         L"xspanish", nullptr},
        {"both folders of a language after the chosen one",
         {{0, Folders::Disabled}, {1, Folders::Enabled}, {2, Folders::Enabled}, {4, Folders::Both}}, 0, L"italian",
         nullptr},
        {"a plain file in the way of the chosen folder", {{1, Folders::Enabled}, {2, Folders::Disabled}}, 2,
         L"xfrench", "french"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrangeAfresh(c.before);
        if (c.extraFile) std::ofstream(Data() / c.extraFile) << "in the way";
        const std::set<std::wstring> before = Entries();

        EXPECT_EQ(RunMystWithLanguage(c.chosen, window_), LaunchOutcome::RenameFailed);
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(Registered(kMystKey, L"Product_Language"), L"<none>");
        EXPECT_TRUE(log_.empty()) << "no write, no hide, no start";
        ASSERT_EQ(Titles(), std::vector<std::wstring>{L"msg_error_renamefolder/t"});
        EXPECT_NE(messages_->shown[0].text.find(DataPath(c.named)), std::wstring::npos) << "names the folder";
        EXPECT_EQ(messages_->shown[0].icon, MessageIcon::Error);
    }
}

// A folder that cannot be looked at may be enabled: the switch renames nothing and starts nothing,
// rather than start with two languages enabled.
TEST_F(GameLaunchTest, AFolderThatCannotBeLookedAtStopsTheSwitchBeforeAnyRename) {
    ArrangeAfresh({{0, Folders::Disabled}, {1, Folders::Enabled}, {2, Folders::Disabled}});
    const std::set<std::wstring> before = Entries();
    files_->unreadable.insert(DataPath(L"english"));
    EXPECT_EQ(RunMystWithLanguage(0, window_), LaunchOutcome::RenameFailed);
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(files_->renamed.empty());
    EXPECT_TRUE(log_.empty()) << "no write, no hide, no start";
    ASSERT_EQ(Titles(), std::vector<std::wstring>{L"msg_error_lookup/t"});
    EXPECT_NE(messages_->shown[0].text.find(DataPath(L"english")), std::wstring::npos) << "names the folder";
}

TEST_F(GameLaunchTest, FolderThatCannotBePutBackIsNamedInASecondMessage) {
    Arrange({{0, Folders::Enabled}, {1, Folders::Enabled}, {2, Folders::Enabled}, {5, Folders::Disabled}});
    // german and english get their x names, french refuses; on the way back xenglish refuses too.
    files_->refuseFrom = {DataPath(L"french"), DataPath(L"xenglish")};

    EXPECT_EQ(RunMystWithLanguage(5, window_), LaunchOutcome::RenameFailed);
    EXPECT_EQ(Entries(), (std::set<std::wstring>{L"german/", L"xenglish/", L"french/", L"xdutch/"}));
    ASSERT_EQ(Titles(), (std::vector<std::wstring>{L"msg_error_renamefolder/t", L"msg_error_restorefolder/t"}));
    // The first box names both names and does not claim that everything was put back.
    EXPECT_NE(messages_->shown[0].text.find(DataPath(L"french") + L"  ->  " + DataPath(L"xfrench")), std::wstring::npos);
    EXPECT_TRUE(messages_->shown[0].text.ends_with(L"msg_error_renamefolder/s3")) << ::testing::PrintToString(messages_->shown[0].text);
    EXPECT_NE(messages_->shown[1].text.find(DataPath(L"xenglish") + L"  ->  " + DataPath(L"english")),
              std::wstring::npos);
    EXPECT_EQ(messages_->shown[1].text.find(L"german"), std::wstring::npos) << "german was put back";
    EXPECT_FALSE(Logged(L"hide"));
}

TEST_F(GameLaunchTest, RefusedRegistryWriteSwitchesTheFoldersBackAndStartsNothing) {
    Arrange({{0, Folders::Enabled}, {1, Folders::Disabled}, {2, Folders::Enabled}});
    const std::set<std::wstring> before = Entries();
    registry_->refuse = true;

    EXPECT_EQ(RunMystWithLanguage(1, window_), LaunchOutcome::RegistryFailed);
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(log_, Log{L"write Product_Language=english"});
    ASSERT_EQ(Titles(), std::vector<std::wstring>{L"msg_error_savelanguage/t"});
    EXPECT_NE(messages_->shown[0].text.find(L"Product_Language"), std::wstring::npos);
    EXPECT_NE(messages_->shown[0].text.find(L"\"english\"\r\n(" + std::wstring(LoggingRegistry::kRefusal) + L")"),
              std::wstring::npos)
        << "the system's reason follows the value";
    EXPECT_TRUE(messages_->shown[0].text.ends_with(L"msg_error_savelanguage/s2")) << "nothing is changed";

    // When a folder cannot be put back, the first box says so instead, and the second names it.
    ArrangeAfresh({{0, Folders::Enabled}, {1, Folders::Disabled}, {2, Folders::Enabled}});
    files_->refuseFrom = {DataPath(L"xfrench")};
    EXPECT_EQ(RunMystWithLanguage(1, window_), LaunchOutcome::RegistryFailed);
    EXPECT_EQ(Entries(), (std::set<std::wstring>{L"german/", L"xenglish/", L"xfrench/"}));
    ASSERT_EQ(Titles(), (std::vector<std::wstring>{L"msg_error_savelanguage/t", L"msg_error_restorefolder/t"}));
    EXPECT_TRUE(messages_->shown[0].text.ends_with(L"msg_error_savelanguage/s3")) << ::testing::PrintToString(messages_->shown[0].text);
    EXPECT_NE(messages_->shown[1].text.find(DataPath(L"xfrench") + L"  ->  " + DataPath(L"french")), std::wstring::npos);
}

TEST_F(GameLaunchTest, MystFolderOrProgramThatFailsBringsTheWindowBackWithTheLanguageKept) {
    const std::wstring myst = State().MystFolder;
    const std::wstring drive = myst.substr(0, 1) + L":\\";
    const std::wstring exe = myst + L"\\bin\\myst4.exe";
    struct Case {
        const char* what;
        std::wstring failFolder;
        bool failStart;
        LaunchOutcome outcome;
        Log afterEvents;
        const wchar_t* title;
    };
    const Case cases[] = {
        {"drive", drive, false, LaunchOutcome::FolderFailed, {L"folder " + drive}, L"msg_error_gamefolder/t"},
        {"folder", myst, false, LaunchOutcome::FolderFailed, {L"folder " + drive, L"folder " + myst}, L"msg_error_gamefolder/t"},
        {"program", L"", true, LaunchOutcome::StartFailed,
         {L"folder " + drive, L"folder " + myst, L"start " + exe + L" 2"}, L"msg_error_gamestart/t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrangeAfresh({{0, Folders::Enabled}, {4, Folders::Disabled}});
        launcher_.current = L"c:\\pellarine";
        launcher_.failFolders = {c.failFolder};
        launcher_.failStart = c.failStart;

        EXPECT_EQ(RunMystWithLanguage(4, window_), c.outcome);
        EXPECT_EQ(Entries(), (std::set<std::wstring>{L"xgerman/", L"italian/"})) << "the switch stays";
        EXPECT_EQ(Registered(kMystKey, L"Product_Language"), L"italian");
        // The previous current folder comes back, then the window.
        Log expected = {L"write Product_Language=italian", L"delete Product_Language", L"hide", L"events"};
        expected.insert(expected.end(), c.afterEvents.begin(), c.afterEvents.end());
        expected.insert(expected.end(), {L"folder c:\\pellarine", L"show"});
        EXPECT_EQ(log_, expected);
        ASSERT_EQ(Titles(), std::vector<std::wstring>{c.title});
    }
}

TEST_F(GameLaunchTest, UruWritesTheShortCodeAndStartsFromTheChosenFolder) {
    struct Case {
        std::uint8_t language;
        UruFolderChoice choice;
        const wchar_t* alternative;
        const wchar_t* code;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {0, UruFolderChoice::Uru, L"", L"de", L"c:\\games\\uru"},
        {1, UruFolderChoice::Uru, L"e:\\until uru", L"en", L"c:\\games\\uru"},
        {2, UruFolderChoice::Alternative, L"e:\\until uru", L"fr", L"e:\\until uru"},
        {0, UruFolderChoice::Alternative, L"", L"de", L"c:\\games\\uru"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.language) << " " << int(c.choice));
        log_.clear();
        State().UruFolder = L"c:\\games\\uru";
        State().AlternativeUruFolder = c.alternative;

        EXPECT_EQ(RunUruWithLanguage(c.language, c.choice, window_), LaunchOutcome::Started);
        const std::wstring folder = c.folder;
        const Log expected = {L"write Lang=" + std::wstring(c.code), L"delete Lang",
                              L"hide",
                              L"events",
                              L"folder " + folder.substr(0, 3),
                              L"folder " + folder,
                              L"start " + folder + L"\\uruexplorer.exe 2",
                              L"end"};
        EXPECT_EQ(log_, expected);
        EXPECT_EQ(Registered(kUruKey, L"Lang"), c.code);
    }
}

TEST_F(GameLaunchTest, UruFailuresAreReportedAndTheProgramGoesOn) {
    State().UruFolder = L"c:\\games\\uru";

    registry_->refuse = true;
    EXPECT_EQ(RunUruWithLanguage(2, UruFolderChoice::Uru, window_), LaunchOutcome::RegistryFailed);
    EXPECT_EQ(log_, Log{L"write Lang=fr"});
    registry_->refuse = false;

    log_.clear();
    launcher_.failFolders = {L"c:\\games\\uru"};
    EXPECT_EQ(RunUruWithLanguage(2, UruFolderChoice::Uru, window_), LaunchOutcome::FolderFailed);
    EXPECT_EQ(log_.back(), L"show");
    EXPECT_EQ(Registered(kUruKey, L"Lang"), L"fr") << "the language stays set";

    log_.clear();
    launcher_.failFolders.clear();
    launcher_.failStart = true;
    EXPECT_EQ(RunUruWithLanguage(1, UruFolderChoice::Uru, window_), LaunchOutcome::StartFailed);
    EXPECT_EQ(log_.back(), L"show");
    EXPECT_FALSE(Logged(L"end"));

    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"msg_error_savelanguage/t", L"msg_error_gamefolder/t", L"msg_error_gamestart/t"}));
    EXPECT_NE(messages_->shown[0].text.find(L"Lang"), std::wstring::npos);
    EXPECT_NE(messages_->shown[1].text.find(L"c:\\games\\uru"), std::wstring::npos);
    EXPECT_NE(messages_->shown[2].text.find(L"c:\\games\\uru\\uruexplorer.exe"), std::wstring::npos);
}

}  // namespace
}  // namespace pellarine
