// Pressing start on the Myst IV and Uru pages of the real main window under Wine, with copies of
// the stand-in game installed where the games would be. The stand-in writes down how it was started
// (working folder, show value, registry languages, Myst IV's data folder); the tests read that
// record. The program's end is replaced by a counter, so the test process lives on.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/LanguageFile.h"
#include "core/RegistryKeys.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VirtualStore.h"
#include "host/HostServices.h"
#include "platform/Win32Launcher.h"
#include "platform/Win32Services.h"
#include "support/FakeGame.h"
#include "support/GameKeys.h"
#include "support/MainWindowFixture.h"
#include "support/MystLayout.h"
#include "support/SourceFiles.h"
#include "support/TestFolder.h"
#include "support/WindowDriver.h"
#include "windows/Application.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {
namespace {

using testing::DeleteGameKeys;
using testing::TestFolder;
using testing::WriteValue;

using testing::kLanguageFolders;
// The order follows the index of the Uru options, so option 2 is expected to write "fr". The Uru
// test also expects the first entry when no option is selected.
const wchar_t* const kShortCodes[] = {L"de", L"en", L"fr"};

std::wstring ReadValue(const wchar_t* key, const wchar_t* name) {
    return CurrentServices()
        .registry->ReadValue(Hive::LocalMachine, key, name, RegistryValue::OfText(L"<none>"))
        .AsText();
}

// The call fills the buffer and returns the length without the terminator, and both happen before
// the string is built from them.
std::wstring CurrentFolder() {
    wchar_t folder[MAX_PATH * 2];
    return std::wstring(folder, GetCurrentDirectoryW(MAX_PATH * 2, folder));
}

// A Myst IV language's folders before the start.
using Folders = testing::LanguageFolders;
constexpr int kUruOptions = static_cast<int>(kUruLanguageCount);

class GameStartTest : public testing::MainWindowFixture {
protected:
    // The base set-up runs first, so the launcher and message boxes put into the services here are
    // the ones that stay in force during the test.
    void SetUp() override {
        MainWindowFixture::SetUp();
        CurrentServices().launcher = &launcher_;
        CurrentServices().messages = &messages_;
        DeleteGameKeys();
        // One test moves the process to another current folder. That setting belongs to the whole
        // process, so TearDown puts this one back for the tests that follow.
        previousFolder_ = CurrentFolder();
        SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_QUICK", L"1");
        // The shipped English texts, so the boxes' titles are the real ones.
        ASSERT_TRUE(CopyFileW(testing::SourcePath("resources/lang/en/Language.ini").c_str(),
                              (program_ / L"Language.ini").c_str(), FALSE));
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        DeleteGameKeys();
        SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_QUICK", nullptr);
        SetCurrentDirectoryW(previousFolder_.c_str());
        // This folder lies on another drive, outside program_, so it needs a removal of its own.
        // The name stays empty in tests that never asked for such a folder.
        if (!otherDrive_.empty()) RemoveTree(otherDrive_);
    }

    // Opens a fresh main window as a new run of the program would. It can be called repeatedly in
    // one test, once for each case of a table.
    formOrvaneMain& Start(const std::wstring& arguments) {
        // The old window goes before the shared state is replaced, so it never runs on top of a
        // state that is not its own.
        window_.reset();
        State() = SharedState{};
        EXPECT_EQ(PrepareStartup(arguments, program_.path(), false), StartupResult::Continue);
        formOrvaneMain& window = OpenWindow(arguments);
        // Cleared only after the window is open, so whatever the test counts later comes from its
        // own press and not from the startup or an earlier case.
        ended_ = 0;
        messages_.shown.clear();
        return window;
    }

    std::wstring Myst() const { return program_ / L"myst4"; }
    std::wstring MystExe() const { return program_ / L"myst4\\bin\\myst4.exe"; }

    // Myst IV with the stand-in as its program and each language's folders as given.
    void InstallMyst(const std::vector<Folders>& languages, const std::wstring& productPath = L"") {
        RemoveTree(Myst());
        program_.MakeFolder(L"myst4\\data");
        program_.MakeFolder(L"myst4\\bin");
        testing::InstallFakeGame(MystExe());
        testing::MystLayout(program_, L"myst4\\data").Arrange(languages);
        // An empty argument stands for the full path of the installed folder. Anything else is
        // written as given, such as the relative "myst4" that one case needs.
        WriteValue(kMystKey, L"Product_Path", productPath.empty() ? Myst() : productPath);
    }

    // Uru with the stand-in in its folder; an alternative folder, when given, gets one too.
    void InstallUru(const std::wstring& alternative = L"") {
        program_.MakeFolder(L"uru");
        testing::InstallFakeGame(program_ / L"uru\\uruexplorer.exe");
        WriteValue(kUruKey, L"InstallLocation", program_ / L"uru");
        // Without an alternative the registry value is neither written nor removed, so a caller
        // that loops over cases has to delete the game keys first.
        if (!alternative.empty()) {
            CreateDirectoryW(alternative.c_str(), nullptr);
            testing::InstallFakeGame(alternative + L"\\uruexplorer.exe");
            WriteValue(kOwnKey, L"AlternativeUruDir", alternative);
        }
    }

    // A folder on drive p:, the Wine session's second drive.
    std::wstring OtherDriveFolder() {
        // The process id and tick count keep runs apart. Each call replaces the remembered name,
        // so the previous folder must be removed before asking for a new one, or TearDown will no
        // longer find it.
        otherDrive_ = L"P:\\uru-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
        return otherDrive_;
    }

    static void RemoveTree(const std::wstring& folder) {
        // With an error code the removal reports a failure instead of throwing. A folder that does
        // not exist is no error, so the first case can call this too.
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(folder), ignored);
    }

    // Myst IV's data folder as it is now: "name/" for folders, "name" for files, sorted.
    std::vector<std::wstring> DataEntries() const {
        std::vector<std::wstring> entries;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((Myst() + L"\\data\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return entries;
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            // The trailing slash tells a folder from a plain file of the same name, which matters
            // for the case where a file sits in a language folder's place.
            entries.push_back(name + ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? L"/" : L""));
        } while (FindNextFileW(search, &found));
        FindClose(search);
        // The search promises no order, so the list is sorted to make two snapshots comparable.
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    static std::vector<std::wstring> Sorted(std::vector<std::wstring> entries) {
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // The folders the switch should leave: the chosen language plain, every other one with its x.
    std::vector<std::wstring> SwitchedEntries(const std::vector<Folders>& languages, std::size_t chosen) {
        std::vector<std::wstring> entries;
        for (std::size_t i = 0; i < languages.size(); ++i) {
            const std::wstring name = (i == chosen ? L"" : L"x") + std::wstring(kLanguageFolders[i]);
            if (languages[i] == Folders::Enabled || languages[i] == Folders::Disabled) entries.push_back(name + L"/");
            if (languages[i] == Folders::EnabledFile) entries.push_back(name);
        }
        return Sorted(entries);
    }

    // The record of the stand-in started at `exe`, once that copy has ended again.
    static testing::FakeGameRecord Started(const std::wstring& exe) {
        // The record shows that the game ran, but the copy may still be running then. Windows does
        // not let a running program's file be deleted, so the next case could not clear the folder
        // without the second wait.
        testing::FakeGameRecord record = testing::WaitForRecord(exe);
        testing::WaitUntilEnded(record);
        return record;
    }

    // Expects that no game was started: the program lives on with its window on the screen.
    void ExpectNothingStarted(const std::wstring& exe) {
        EXPECT_EQ(ended_, 0);
        EXPECT_TRUE(window_->IsShown());
        // A game started by mistake needs a moment to write its record. Looking straight after the
        // press would find none and prove nothing.
        Sleep(300);
        EXPECT_FALSE(testing::RecordExists(exe)) << "a game was started";
    }

    void SelectOnly(const wchar_t* options, int count, int selected) {
        for (int k = 0; k < count; ++k) window_->Get<ui::OptionButton>(options, k).SetValue(k == selected);
    }

    // Builds the key of a box's title, for example "msg_error_gamestart/t". Widening character by
    // character is enough because the keys are plain ASCII.
    std::wstring Title(const char* key) const {
        const std::string narrow = std::string(key) + "/t";
        return GetText(std::wstring(narrow.begin(), narrow.end()));
    }

    host::RecordingMessageBoxes messages_;
    int ended_ = 0;
    // The callback takes the place of ending the program, so ended_ counts how often a start would
    // have closed it: 1 after a start, 0 after a refusal.
    win32::Win32Launcher launcher_{[this] { ++ended_; }};
    std::wstring previousFolder_;
    std::wstring otherDrive_;
};

TEST_F(GameStartTest, EachMystLanguageStartsTheGameMinimizedInItsFolderWithOnlyThatLanguageEnabled) {
    constexpr int kLanguages = static_cast<int>(kLanguageCount);
    for (int chosen = 0; chosen < kLanguages; ++chosen) {
        SCOPED_TRACE(chosen);
        // Every language installed; the one before the chosen one enabled, as after an earlier start.
        std::vector<Folders> languages(kLanguageCount, Folders::Disabled);
        languages[static_cast<std::size_t>((chosen + kLanguages - 1) % kLanguages)] = Folders::Enabled;
        InstallMyst(languages);
        formOrvaneMain& window = Start(L"/myst4lang");
        SelectOnly(L"optLanguage", kLanguages, chosen);

        testing::Click(window.Get(L"cmdRunMyst"));

        const testing::FakeGameRecord record = Started(MystExe());
        EXPECT_EQ(record[L"game"], L"myst4");
        EXPECT_EQ(record[L"workingFolder"], Myst());
        EXPECT_EQ(record[L"showWindow"], L"2");
        EXPECT_EQ(record[L"Product_Language"], kLanguageFolders[chosen]);
        EXPECT_EQ(Sorted(record.dataEntries), SwitchedEntries(languages, chosen));
        EXPECT_EQ(ended_, 1);
        EXPECT_FALSE(window.IsShown());
        EXPECT_TRUE(messages_.shown.empty());
    }
}

TEST_F(GameStartTest, MystStartFromEachStartingStateOfTheOptionsAndFolders) {
    using F = Folders;
    struct Case {
        const char* name;
        std::vector<Folders> languages;
        const wchar_t* productLanguage;  // preselects its option; nullptr selects none
        int chosen;                      // the language that starts; -1: nothing happens
    };
    const Case cases[] = {
        {"chosen already enabled, the others disabled", {F::Disabled, F::Enabled, F::Disabled, F::Disabled},
         L"english", 1},
        {"disabled ones stay, absent ones are skipped", {F::Enabled, F::Absent, F::Disabled, F::Absent, F::Absent,
         F::Disabled}, L"dutch", 5},
        {"a plain file of a language folder's name gets the x name too",
         {F::Disabled, F::EnabledFile, F::Enabled}, L"german", 0},
        {"no option selected: German", {F::Disabled, F::Enabled}, nullptr, 0},
        {"no option selected and German not installed: nothing", {F::Absent, F::Enabled, F::Disabled}, nullptr, -1},
        {"the selected option is not installed: nothing", {F::Enabled, F::Disabled, F::Absent}, L"french", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteGameKeys();
        InstallMyst(c.languages);
        if (c.productLanguage) WriteValue(kMystKey, L"Product_Language", c.productLanguage);
        formOrvaneMain& window = Start(L"/myst4lang");
        const std::vector<std::wstring> before = DataEntries();

        testing::Click(window.Get(L"cmdRunMyst"));

        if (c.chosen < 0) {
            ExpectNothingStarted(MystExe());
            EXPECT_EQ(DataEntries(), before);
            EXPECT_EQ(ReadValue(kMystKey, L"Product_Language"), c.productLanguage ? c.productLanguage : L"<none>");
            EXPECT_TRUE(messages_.shown.empty());
            continue;
        }
        const testing::FakeGameRecord record = Started(MystExe());
        EXPECT_EQ(record[L"Product_Language"], kLanguageFolders[c.chosen]);
        EXPECT_EQ(Sorted(record.dataEntries), SwitchedEntries(c.languages, c.chosen));
        EXPECT_EQ(record[L"workingFolder"], Myst());
        EXPECT_EQ(ended_, 1);
    }
}

TEST_F(GameStartTest, FailedRenameLeavesEveryFolderAsItWasAndStartsNothing) {
    // German is renamed first, then English, which has both folders, cannot be: German comes back.
    const std::vector<Folders> languages = {Folders::Enabled, Folders::Both, Folders::Disabled, Folders::Disabled};
    // English has both "english" and "xenglish", so disabling it would need a name that is already
    // taken.
    InstallMyst(languages);
    WriteValue(kMystKey, L"Product_Language", L"french");
    formOrvaneMain& window = Start(L"/myst4lang");
    const std::vector<std::wstring> before = DataEntries();

    testing::Click(window.Get(L"cmdRunMyst"));

    ExpectNothingStarted(MystExe());
    EXPECT_EQ(DataEntries(), before);
    EXPECT_EQ(ReadValue(kMystKey, L"Product_Language"), L"french") << "not written";
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, Title("msg_error_renamefolder"));
    EXPECT_NE(messages_.shown[0].text.find(Myst() + L"\\data\\english"), std::wstring::npos);
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Error);

    // The window is still usable: with the double folder gone, the same press starts the game.
    RemoveTree(Myst() + L"\\data\\xenglish");
    // The whole switch runs again from the start, which also needs the German folder to be back
    // under its plain name.
    testing::Click(window.Get(L"cmdRunMyst"));
    EXPECT_EQ(Started(MystExe())[L"Product_Language"], L"french");
}

TEST_F(GameStartTest, MystFolderOrProgramThatCannotBeUsedBringsTheWindowBackWithTheLanguageSwitched) {
    struct Case {
        const char* name;
        bool noDriveLetter;  // "Product_Path" relative to the current folder, so "m:\" is tried
        bool missingProgram;
        const char* message;
    };
    const Case cases[] = {
        {"install folder without a drive letter", true, false, "msg_error_gamefolder"},
        {"\\bin\\myst4.exe missing", false, true, "msg_error_gamestart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteGameKeys();
        // The relative "myst4" leads to the installed folder only while program_ is the current
        // folder. The check further down that the current folder is restored relies on this too.
        SetCurrentDirectoryW(program_.path().c_str());
        InstallMyst({Folders::Enabled, Folders::Disabled}, c.noDriveLetter ? L"myst4" : L"");
        if (c.missingProgram) DeleteFileW(MystExe().c_str());
        WriteValue(kMystKey, L"Product_Language", L"english");
        formOrvaneMain& window = Start(L"/myst4lang");

        testing::Click(window.Get(L"cmdRunMyst"));

        EXPECT_EQ(ended_, 0);
        EXPECT_TRUE(window.IsShown()) << "shown again";
        EXPECT_EQ(CurrentFolder(), program_.path()) << "the program's own current folder is back";
        // The start was German enabled and English disabled, so these names show that the renames
        // were made before the failure and are not taken back.
        EXPECT_EQ(DataEntries(), (std::vector<std::wstring>{L"english/", L"xgerman/"})) << "the switch stays";
        EXPECT_EQ(ReadValue(kMystKey, L"Product_Language"), L"english");
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].title, Title(c.message));
        const std::string secondPiece = std::string(c.message) + "/s2";
        EXPECT_NE(messages_.shown[0].text.find(GetText(std::wstring(secondPiece.begin(), secondPiece.end()))),
                  std::wstring::npos)
            << "says the language stays set";
    }
}

TEST_F(GameStartTest, UruStartsFromTheButtonsFolderOnAnyMouseButtonOrEnter) {
    struct Case {
        const char* name;
        bool alternative;
        int button;  // the start button pressed
        int mouse;   // ui::MouseButtons, or 0 for Enter on the default button
        int option;  // the Uru option selected; -1 for none
    };
    const Case cases[] = {
        {"Uru folder, left button, German", false, 0, ui::kLeftButton, 0},
        {"Uru folder, right button, English", false, 0, ui::kRightButton, 1},
        {"Uru folder, middle button, no option: de", true, 0, ui::kMiddleButton, -1},
        {"alternative folder on drive p:, right button, French", true, 1, ui::kRightButton, 2},
        {"alternative folder, left button, English", true, 1, ui::kLeftButton, 1},
        {"Enter on the Uru page, French", true, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteGameKeys();
        // Must come before OtherDriveFolder, which forgets the old name.
        if (!otherDrive_.empty()) RemoveTree(otherDrive_);
        const std::wstring alternative = c.alternative ? OtherDriveFolder() : L"";
        InstallUru(alternative);
        formOrvaneMain& window = Start(L"/urulang");
        if (c.option >= 0) SelectOnly(L"optLanguageUru", kUruOptions, c.option);
        else SelectOnly(L"optLanguageUru", kUruOptions, -1);

        ui::Control& button = window.Get(L"cmdRunUru", c.button);
        if (c.mouse == 0) {
            testing::PickTab(window.SSTab1(), 1);  // makes cmdRunUru(0) the default button
            // With the focus on an option, Enter is not used up by a focused button and goes to
            // the default one. Cases that use Enter need a real option index for this.
            window.Get(L"optLanguageUru", c.option).SetFocus();
            testing::PressKey(VK_RETURN);
        } else {
            // A Win32 push button reports a click only for the left button, so the press is sent
            // as separate down and up messages that work for all three.
            testing::MouseDown(button, c.mouse, 0);
            testing::MouseUp(button, c.mouse, 0);
        }

        const std::wstring folder = c.button == 1 ? alternative : program_ / L"uru";
        const testing::FakeGameRecord record = Started(folder + L"\\uruexplorer.exe");
        EXPECT_EQ(record[L"game"], L"uru");
        EXPECT_EQ(record[L"workingFolder"], folder);
        EXPECT_EQ(record[L"showWindow"], L"2");
        EXPECT_EQ(record[L"Lang"], kShortCodes[c.option < 0 ? 0 : c.option]);
        // A left press can arrive both as a mouse-up and as a click, so the count also shows that
        // the two do not start the game twice.
        EXPECT_EQ(ended_, 1) << "started once";
        EXPECT_FALSE(window.IsShown());
        // The Uru folder is used again without being cleared. An old record would satisfy the next
        // case's wait at once, with the wrong language in it.
        DeleteFileW(testing::RecordPath(folder + L"\\uruexplorer.exe").c_str());
    }
}

TEST_F(GameStartTest, UruAlternativeButtonWithoutAlternativeFolderUsesTheUruFolder) {
    InstallUru();
    formOrvaneMain& window = Start(L"/urulang");
    SelectOnly(L"optLanguageUru", kUruOptions, 1);

    // The handler is called directly with index 1, so the test does not depend on whether the
    // second button can be pressed when no alternative folder is set.
    window.cmdRunUru_MouseUp(1, ui::MouseEvent{ui::kLeftButton, 0, 0, 0});

    const testing::FakeGameRecord record = Started(program_ / L"uru\\uruexplorer.exe");
    EXPECT_EQ(record[L"workingFolder"], program_ / L"uru");
    EXPECT_EQ(record[L"Lang"], L"en");
}

TEST_F(GameStartTest, UruProgramMissingIsReportedWithTheLanguageKept) {
    InstallUru();
    DeleteFileW((program_ / L"uru\\uruexplorer.exe").c_str());
    formOrvaneMain& window = Start(L"/urulang");
    SelectOnly(L"optLanguageUru", kUruOptions, 2);

    testing::Click(window.Get(L"cmdRunUru", 0));

    EXPECT_EQ(ended_, 0);
    EXPECT_TRUE(window.IsShown());
    // The language is written although the start fails, and it stays written: option 2 gives "fr".
    EXPECT_EQ(ReadValue(kUruKey, L"Lang"), L"fr");
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, Title("msg_error_gamestart"));
    EXPECT_NE(messages_.shown[0].text.find(program_ / L"uru\\uruexplorer.exe"), std::wstring::npos);
}

// A copy of the language value that Windows would keep for the player under VirtualStore goes, so
// the game reads the one Pellarine wrote (Wine virtualises nothing, but the copy is a real value).
TEST_F(GameStartTest, ThePlayersVirtualCopyOfTheLanguageGoesBeforeTheGameStarts) {
    InstallMyst({Folders::Disabled, Folders::Enabled});
    Registry& registry = *CurrentServices().registry;
    const std::wstring copy = VirtualStoreKey(kMystKey, registry.ThirtyTwoBitViewIsWow6432Node());
    // Where Windows puts it: that key of HKEY_CURRENT_USER as it stands, not redirected.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, copy.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, kMystLanguageValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"french"),
                             sizeof(L"french")),
              ERROR_SUCCESS);
    formOrvaneMain& window = Start(L"/myst4lang");
    SelectOnly(L"optLanguage", static_cast<int>(kLanguageCount), 0);

    testing::Click(window.Get(L"cmdRunMyst"));

    const testing::FakeGameRecord record = Started(MystExe());
    EXPECT_EQ(record[L"Product_Language"], L"german");
    EXPECT_EQ(RegQueryValueExW(key, kMystLanguageValue, nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND)
        << "the copy is still there";
    RegCloseKey(key);
    EXPECT_TRUE(messages_.shown.empty());
}

// The last BCM_SETSHIELD each subclassed button received.
std::map<HWND, LPARAM> shields;
std::map<HWND, WNDPROC> buttonProcedures;
LRESULT CALLBACK NoteShield(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BCM_SETSHIELD) shields[button] = lParam;
    return CallWindowProcW(buttonProcedures.at(button), button, message, wParam, lParam);
}
void WatchShield(HWND button) {
    buttonProcedures[button] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoteShield)));
}
void StopWatchingShields() {
    for (const auto& [button, procedure] : buttonProcedures)
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    buttonProcedures.clear();
    shields.clear();
}

// Where only administrators may change Myst IV's folders (facts a test gives: under Wine every
// folder is the player's), the start and configure buttons carry the shield; a press asks the
// elevated part (a recording double of the runas start), and a declined prompt leaves the window
// as it was, without a box. Chosen a language that needs no change, the shield goes.
TEST_F(GameStartTest, WhereOnlyAdministratorsMayTheButtonsCarryTheShieldAndAPressAsks) {
    InstallMyst({Folders::Disabled, Folders::Enabled});
    host::HostRights rights;
    rights.fallback = {.descriptor = Descriptor::Read, .owner = FolderOwner::Administrators};
    host::HostElevation elevation;
    elevation.program = program_ / L"pellarine.exe";
    elevation.run = [](const std::vector<std::wstring>&) { return ElevatedRun{ElevatedRun::Kind::Declined, 0, {}}; };
    Services& services = CurrentServices();
    Rights* const realRights = services.rights;
    Elevation* const realElevation = services.elevation;
    services.rights = &rights;
    services.elevation = &elevation;
    formOrvaneMain& window = Start(L"/myst4lang");
    const HWND runMyst = testing::Handle(window.Get(L"cmdRunMyst")), config = testing::Handle(window.Get(L"cmdConfig"));
    WatchShield(runMyst);
    WatchShield(config);

    testing::Click(window.Get(L"optLanguage", 0));
    EXPECT_EQ(shields[runMyst], TRUE) << "German needs its folder renamed";
    EXPECT_EQ(shields[config], TRUE);
    testing::Click(window.Get(L"optLanguage", 1));
    WriteValue(kMystKey, L"Product_Language", L"english");
    testing::Click(window.Get(L"optLanguage", 1));
    EXPECT_EQ(shields[runMyst], FALSE) << "English is enabled and set: a press asks nothing";

    testing::Click(window.Get(L"optLanguage", 0));
    const std::vector<std::wstring> before = DataEntries();
    testing::Click(window.Get(L"cmdRunMyst"));
    testing::PumpMessages();
    EXPECT_EQ(elevation.runs, (std::vector<std::vector<std::wstring>>{{L"/elevated", L"mystswitch", L"german", Myst()}}));
    ExpectNothingStarted(MystExe());
    EXPECT_EQ(DataEntries(), before);
    EXPECT_TRUE(messages_.shown.empty()) << "no box for a declined prompt";

    // The folders become the player's: no shield, and a press asks nothing.
    rights.fallback = {.descriptor = Descriptor::Read, .owner = FolderOwner::Other, .usersMayWrite = true,
                       .usersMayReplace = true};
    testing::Click(window.Get(L"optLanguage", 0));
    EXPECT_EQ(shields[runMyst], FALSE);
    EXPECT_EQ(shields[config], FALSE);
    StopWatchingShields();
    services.rights = realRights;
    services.elevation = realElevation;
}

}  // namespace
}  // namespace pellarine
