// The installer window under Wine, from the main window's configure button to the closed window:
// real files in a scratch Myst IV folder, stand-in DVDs in the session's spare drives r:, s: and t:,
// the stand-in game kept running, and message boxes answered from a script.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ElevatedCommand.h"
#include "core/ElevatedPart.h"
#include "core/LanguageFile.h"
#include "core/LanguageInstaller.h"
#include "core/ProgressBar.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "host/HostServices.h"
#include "platform/Win32Launcher.h"
#include "platform/Win32Services.h"
#include "support/DamagedFile.h"
#include "support/FakeDiskSpace.h"
#include "support/FakeGame.h"
#include "support/ForwardingFileSystem.h"
#include "support/GameKeys.h"
#include "support/KeyEchoLanguage.h"
#include "support/MainWindowFixture.h"
#include "support/MystLayout.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestFolder.h"
#include "support/WindowDriver.h"
#include "windows/Application.h"
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {
namespace {

using testing::ScriptedMessageBoxes;
using testing::TestFolder;

using testing::kLanguageFolders;

// A file that can't be opened comes back as the text "<missing>", so a comparison with expected
// content fails with a readable message instead of matching an empty string. The open asks for
// read sharing only, so it succeeds beside another reader that also shares reading.
std::string ReadWhole(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

// True for a folder as well as a file; the tests ask it about both.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A stand-in game disc in a drive: "common\data\<language>\sound.m4b" (DVD 1) or "data.m4b" (DVD 2)
// for every language, each file naming itself; the tree is removed when the object goes.
class Disc {
public:
    enum Which { Dvd1 = 1, Dvd2 = 2, Both = 3 };
    Disc(std::wstring root, Which which) : root_(std::move(root)) {
        for (const wchar_t* name : kLanguageFolders) {
            const std::wstring folder = root_ + L"\\common\\data\\" + name;
            std::filesystem::create_directories(folder);
            if (which & Dvd1) Write(folder + L"\\sound.m4b", Content(name, L"sound.m4b"));
            if (which & Dvd2) Write(folder + L"\\data.m4b", Content(name, L"data.m4b"));
        }
    }
    ~Disc() {
        std::error_code ignored;
        std::filesystem::remove_all(root_ + L"\\common", ignored);
    }
    Disc(const Disc&) = delete;
    Disc& operator=(const Disc&) = delete;

    // Some files of a few chunks, so that the bar has something to show.
    static std::string Content(const wchar_t* language, const wchar_t* file) {
        // The line that gets repeated is built as, for example, "dutch/data.m4b". The names are
        // plain ASCII, so narrowing each wchar_t to char loses nothing.
        std::string text;
        for (const wchar_t* c = language; *c; ++c) text.push_back(static_cast<char>(*c));
        text += '/';
        for (const wchar_t* c = file; *c; ++c) text.push_back(static_cast<char>(*c));
        // Dutch gets 2098152 bytes, just over two chunks of 1048576, and the other languages 5000.
        // Tests that need a long copy, or one that breaks off in the middle, therefore use Dutch.
        const std::size_t size = std::wstring(language) == L"dutch" ? 2 * 1048576 + 1000 : 5000;
        std::string bytes;
        while (bytes.size() < size) bytes += text + '\n';
        // The loop adds whole lines and can overshoot, so the last line is cut to reach the exact
        // size.
        bytes.resize(size);
        return bytes;
    }
    static void Write(const std::wstring& path, const std::string& bytes) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        // ASSERT_NE returns from the enclosing function, which must therefore be void. It leaves
        // only Write: the constructor that called it goes on with the next file.
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }

private:
    std::wstring root_;
};

// Steps run on the installer window while it is open modally, each once the window is up and not
// working; a window left open after the last step is closed after a while and fails the test.
class WindowScript {
public:
    using Step = std::function<void(formOrvaneConfig&)>;
    // Returns the script itself so that steps can be chained; they run in the order they were
    // added.
    WindowScript& Then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    // Presses the main window's configure button; returns when the installer window has closed
    // for good.
    void RunFrom(formOrvaneMain& main) {
        Run(main, [&] { testing::Click(main.Get(L"cmdConfig")); });
    }
    // Opens the installer window as the configure button does; returns what the window returned.
    std::optional<PlanningOutcome> Open(formOrvaneMain& main) {
        // The lambda fills `outcome` while Run is on the stack. That works because
        // OpenInstallerWindow returns only when the window is done, before Run itself returns.
        std::optional<PlanningOutcome> outcome;
        Run(main, [&] { outcome = OpenInstallerWindow(main); });
        return outcome;
    }

private:
    // `open` has to block until the window has closed. The steps run from inside it: the message
    // loop that serves the modal window also dispatches this thread's timer, and that calls Tick.
    // After `open` returns, the timer is killed and no further step can run.
    void Run(formOrvaneMain& main, const std::function<void()>& open) {
        active_ = this;
        main_ = &main;
        idleTicks_ = 0;
        // With no window given, Windows ignores the requested id and returns one of its own, and
        // KillTimer needs that returned id.
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
        open();
        KillTimer(nullptr, timer);
        active_ = nullptr;
        // Steps left over mean that the window closed earlier than the script expected.
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps never ran";
        EXPECT_EQ(main.ModalForm(), nullptr);
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        WindowScript* script = active_;
        formOrvaneConfig* window = script != nullptr ? testing::OpenModalForm<formOrvaneConfig>(*script->main_) : nullptr;
        // A tick that finds no installer window, a hidden one or one still working does nothing;
        // the next tick, about 20 ms later, looks again. This is how a step waits for the work
        // that the step before it started.
        if (script == nullptr || window == nullptr || window->Working() || !window->IsShown()) return;
        if (script->steps_.empty()) {
            // Counts only ticks on an idle window with no steps left. At 20 ms each, 250 of them
            // give the window at least five seconds to close before the test fails and closes it,
            // so that the run can't hang.
            if (++script->idleTicks_ > 250) {
                ADD_FAILURE() << "the installer window stayed open";
                window->Close();
            }
            return;
        }
        // The step is taken off the queue before it runs. A step that presses a button may let
        // messages through, and a Tick arriving inside it would otherwise find the same step at
        // the front and run it again. The local copy also keeps the function alive during the
        // call.
        Step step = std::move(script->steps_.front());
        script->steps_.erase(script->steps_.begin());
        step(*window);
    }
    // A timer callback has no parameter for user data, so Tick finds its script here. Only one
    // script can run at a time.
    static inline WindowScript* active_ = nullptr;
    const formOrvaneMain* main_ = nullptr;
    std::vector<Step> steps_;
    int idleTicks_ = 0;
};

// Ticks exactly the languages of `ticked` ("135"), as the user does, and presses the start button.
WindowScript::Step TickAndStart(std::wstring ticked) {
    return [ticked](formOrvaneConfig& window) {
        for (int i = 0; i < static_cast<int>(kLanguageCount); ++i) {
            ui::CheckBox& box = window.Get<ui::CheckBox>(L"chkLanguage", i);
            if (box.Value() != (ticked.find(static_cast<wchar_t>(L'0' + i)) != std::wstring::npos)) testing::Click(box);
        }
        testing::Click(window.Get(L"cmdRunConfig"));
    };
}

class InstallerWindowTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        CurrentServices().messages = &messages;
        CurrentServices().launcher = &launcher_;
        // Cleared before and after each test, so that a Product_Path written by one test can't
        // lead the next to a folder that is gone.
        testing::DeleteKeyTree(L"Software\\Ubisoft");
        // Every text comes back as its own key in angle brackets, such as "<config_title>", so the
        // tests check which key is shown and not a translation.
        program_.MakeFile(L"Language.ini", testing::KeyEchoLanguageFile(testing::kAngledKeys));
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        testing::DeleteKeyTree(L"Software\\Ubisoft");
    }

    // Myst IV in the scratch folder with the languages of `enabled` in their plain folders and
    // those of `disabled` in their "x" folders; then start-up as the program runs it.
    formOrvaneMain& Start(const std::wstring& enabled, const std::wstring& disabled) {
        program_.MakeFile(L"myst4\\bin\\myst4.exe");
        for (wchar_t digit : enabled) MakeLanguage(kLanguageFolders[digit - L'0']);
        for (wchar_t digit : disabled) MakeLanguage(std::wstring(L"x") + kLanguageFolders[digit - L'0']);
        EXPECT_TRUE(CurrentServices().registry->WriteValue(Hive::LocalMachine, kMystKey, L"Product_Path",
                                                           RegistryValue::OfText(myst()), kRegString));
        EXPECT_EQ(PrepareStartup(L"/myst4lang", program_.path(), false), StartupResult::Continue);
        return OpenWindow(L"/myst4lang");
    }
    // A language folder of Myst IV's ("german", "xgerman") with the player's own game files.
    void MakeLanguage(const std::wstring& folder) {
        testing::MystLayout(program_, L"myst4\\data", "own").MakeLanguageFolder(folder);
    }
    std::wstring myst() const { return program_ / L"myst4"; }
    std::wstring Folder(const std::wstring& name) const { return myst() + L"\\data\\" + name; }
    // Both files of a language added from the discs into its disabled folder.
    bool Added(int index) const {
        const wchar_t* name = kLanguageFolders[index];
        const std::wstring folder = Folder(std::wstring(L"x") + name);
        return ReadWhole(folder + L"\\sound.m4b") == Disc::Content(name, L"sound.m4b") &&
               ReadWhole(folder + L"\\data.m4b") == Disc::Content(name, L"data.m4b");
    }
    // The Myst IV options enabled; the languages a case leaves out are not installed.
    LanguageFlags EnabledOptions() const {
        LanguageFlags enabled{};
        for (std::size_t i = 0; i < kLanguageCount; ++i) {
            enabled[i] = window_->Get(L"optLanguage", static_cast<int>(i)).Enabled();
        }
        return enabled;
    }

    ScriptedMessageBoxes messages;

private:
    // Declared before launcher_, whose callback writes to it, so that it is destroyed after the
    // launcher.
    int ended_ = 0;
    win32::Win32Launcher launcher_{[this] { ++ended_; }};
};

TEST_F(InstallerWindowTest, OpensOwnedAndModalWithTheInstalledLanguagesTicked) {
    formOrvaneMain& main = Start(L"0", L"3");
    program_.MakeFile(L"myst4\\data\\xfrench\\sound.m4b");  // one file only: not installed
    WindowScript script;
    script.Then([&](formOrvaneConfig& window) {
        HWND handle = testing::Handle(window);
        EXPECT_EQ(GetWindow(handle, GW_OWNER), testing::Handle(main));
        EXPECT_FALSE(IsWindowEnabled(testing::Handle(main)));  // the main window takes no input
        EXPECT_FALSE(GetWindowLongW(handle, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        EXPECT_FALSE(GetWindowLongW(handle, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        RECT client;
        GetClientRect(handle, &client);
        EXPECT_EQ(client.right, 8055 / 15);
        EXPECT_EQ(client.bottom, 4680 / 15);
        EXPECT_EQ(window.Caption(), L"<config_title>");
        EXPECT_EQ(window.Get(L"lblInfo").Text(), L"<config_label_info>");
        EXPECT_EQ(window.Get(L"chkLanguage", 4).Text(), L"<common_lang_italian>");
        for (int i = 0; i < static_cast<int>(kLanguageCount); ++i) {
            EXPECT_EQ(window.Get<ui::CheckBox>(L"chkLanguage", i).Value(), i == 0 || i == 3) << i;
        }
        EXPECT_EQ(window.DefaultButton(), &window.Get(L"cmdRunConfig"));
        EXPECT_EQ(window.Get(L"cmdRunConfig").Text(), L"<config_button_start>");
        EXPECT_FALSE(window.Get(L"picProgressContainer").IsShown());
        EXPECT_EQ(window.Get<ui::PictureBox>(L"picProgress").ScaleWidth(), 341);
        EXPECT_EQ(window.Get<ui::PictureBox>(L"picProgress").ScaleHeight(), 17);
        // A tick changed, then Escape: the cancel button closes it and nothing happens.
        testing::Click(window.Get(L"chkLanguage", 0));
        window.PressEscape();
    });
    const LanguageFlags before = EnabledOptions();
    script.RunFrom(main);
    EXPECT_TRUE(IsWindowEnabled(testing::Handle(main)));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(EnabledOptions(), before);

    // Opened again: the ticks are the installed languages, not the ones left last time.
    WindowScript again;
    again.Then([](formOrvaneConfig& window) {
        EXPECT_TRUE(window.Get<ui::CheckBox>(L"chkLanguage", 0).Value());
        testing::Click(window.Get(L"cmdCancel"));
    });
    again.RunFrom(main);
    EXPECT_TRUE(Exists(Folder(L"german\\data.m4b")));
}

TEST_F(InstallerWindowTest, AddsAndRemovesInOneRunAndRefreshesTheMainWindow) {
    formOrvaneMain& main = Start(L"0", L"1");  // German enabled, English disabled
    Disc dvd1(L"r:", Disc::Dvd1), dvd2(L"s:", Disc::Dvd2);
    WindowScript script;
    script.Then(TickAndStart(L"125"));
    script.RunFrom(main);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(Exists(Folder(L"german")));
    EXPECT_TRUE(Added(2));
    EXPECT_TRUE(Added(5));  // two chunks and a bit
    EXPECT_EQ(ReadWhole(Folder(L"xenglish\\data.m4b")), "own data of english");
    EXPECT_EQ(EnabledOptions(), (LanguageFlags{false, true, true, false, false, true}));
    EXPECT_EQ(State().InstalledLanguages, (LanguageFlags{false, true, true, false, false, true}));
}

TEST_F(InstallerWindowTest, UnchangedTicksChangeNothingButRefreshTheMainWindow) {
    formOrvaneMain& main = Start(L"04", L"");
    main.Get(L"optLanguage", 4).SetEnabled(false);
    main.Get(L"optLanguage", 2).SetEnabled(true);
    WindowScript script;
    script.Then(TickAndStart(L"04"));
    script.RunFrom(main);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ReadWhole(Folder(L"italian\\sound.m4b")), "own sound of italian");
    EXPECT_EQ(EnabledOptions(), (LanguageFlags{true, false, false, false, true, false}));
}

// The window tells its opener what its last run came to; only a finished run changes the main
// window's options, and that is the opener's to do.
TEST_F(InstallerWindowTest, ReturnsWhatItsLastRunCameTo) {
    const WindowScript::Step cancel = [](formOrvaneConfig& window) { testing::Click(window.Get(L"cmdCancel")); };
    struct Case {
        const char* what;
        std::vector<WindowScript::Step> steps;
        std::uint64_t freeMegabytes;
        std::optional<PlanningOutcome> expected;
    };
    // The third case adds one language with 100 MB free. The warning brings the window back, and
    // the cancel that follows decides the result: nullopt, as if nothing had been started.
    const Case cases[] = {
        {"cancelled", {cancel}, 100000, std::nullopt},
        {"unchanged ticks", {TickAndStart(L"04")}, 100000, PlanningOutcome::Finished},
        {"too little space, then cancelled", {TickAndStart(L"014"), cancel}, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        formOrvaneMain& main = Start(L"04", L"");
        testing::FakeDiskSpace disk;
        disk.freeBytes = c.freeMegabytes * 1048576;
        CurrentServices().diskSpace = &disk;
        // French isn't installed, so a refresh of the main window would clear this option. It has
        // to survive even the finished run, because Open goes round the button handler that does
        // the refresh.
        main.Get(L"optLanguage", 2).SetEnabled(true);  // not what is installed
        WindowScript script;
        for (const WindowScript::Step& step : c.steps) script.Then(step);
        EXPECT_EQ(script.Open(main), c.expected);
        EXPECT_TRUE(main.Get(L"optLanguage", 2).Enabled()) << "the window itself leaves the main window alone";
    }
}

TEST_F(InstallerWindowTest, FindsTheDiscsInAnyDriveFromDToZ) {
    struct Case { const char* what; const wchar_t* dvd1; const wchar_t* dvd2; };
    // The first case puts DVD 1 in the later drive letter, so the discs can't be told apart by
    // drive order. A null `dvd2` means that a single disc carries both files.
    for (const Case& c : {Case{"two drives", L"s:", L"r:"}, Case{"one disc holding both", L"t:", nullptr}}) {
        SCOPED_TRACE(c.what);
        formOrvaneMain& main = Start(L"", L"1");
        Disc first(c.dvd1, c.dvd2 ? Disc::Dvd1 : Disc::Both);
        std::optional<Disc> second;
        if (c.dvd2) second.emplace(c.dvd2, Disc::Dvd2);
        WindowScript script;
        script.Then(TickAndStart(L"14"));
        script.RunFrom(main);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_TRUE(Added(4));
        // Without this the second round would start with Italian installed, "14" would change
        // nothing, and Added(4) would pass on the first round's files.
        std::filesystem::remove_all(Folder(L"xitalian"));
    }
}

TEST_F(InstallerWindowTest, CancelAtEitherDiscLeavesNothingHalfAdded) {
    struct Case { const char* what; bool dvd1; };
    for (const Case& c : {Case{"cancel at DVD 1", false}, Case{"cancel at DVD 2", true}}) {
        SCOPED_TRACE(c.what);
        formOrvaneMain& main = Start(L"3", L"0");
        std::optional<Disc> dvd1;
        if (c.dvd1) dvd1.emplace(L"r:", Disc::Dvd1);
        messages.shown.clear();
        messages.script = {{MessageAnswer::Cancel, nullptr}};
        WindowScript script;
        script.Then(TickAndStart(L"025"));  // Spanish goes, French and Dutch would come
        script.RunFrom(main);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, L"<msg_info_changedvd/t>");
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::OkCancel);
        EXPECT_FALSE(Exists(Folder(L"xfrench")));
        EXPECT_FALSE(Exists(Folder(L"xdutch")));
        EXPECT_FALSE(Exists(Folder(L"spanish")));  // removed before the discs were asked for
        EXPECT_TRUE(Exists(Folder(L"xgerman\\sound.m4b")));
        EXPECT_EQ(EnabledOptions(), (LanguageFlags{true, false, false, false, false, false}));
    }
}

// Ok makes the installer look again. It still passes over the tree on c: and asks a second time,
// which is why two boxes with the same title are expected before the cancel.
TEST_F(InstallerWindowTest, ADvdTreeOnCIsNotADisc) {
    formOrvaneMain& main = Start(L"", L"");
    Disc onC(L"c:", Disc::Both);
    messages.script = {{MessageAnswer::Ok, nullptr}, {MessageAnswer::Cancel, nullptr}};
    WindowScript script;
    script.Then(TickAndStart(L"1"));
    script.RunFrom(main);
    EXPECT_EQ(messages.Titles(), (std::vector<std::wstring>{L"<msg_info_changedvd/t>", L"<msg_info_changedvd/t>"}));
    EXPECT_FALSE(Exists(Folder(L"xenglish")));
}

// French lies in both "french" and "xfrench". Unticking it removes only the "x" folder, so the
// language still counts as installed afterwards.
TEST_F(InstallerWindowTest, UntickingALanguageWithBothFoldersClearsTheDisabledOne) {
    formOrvaneMain& main = Start(L"2", L"2");
    WindowScript script;
    script.Then(TickAndStart(L""));
    script.RunFrom(main);
    EXPECT_FALSE(Exists(Folder(L"xfrench")));
    EXPECT_EQ(ReadWhole(Folder(L"french\\data.m4b")), "own data of french");
    EXPECT_TRUE(main.Get(L"optLanguage", 2).Enabled());  // its enabled folder is still complete
}

TEST_F(InstallerWindowTest, RefusesWhileTheGameRunsFromTheInstallFolder) {
    formOrvaneMain& main = Start(L"1", L"");
    testing::InstallFakeGame(myst() + L"\\bin\\myst4.exe");
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION game{};
    std::wstring commandLine = L"\"" + myst() + L"\\bin\\myst4.exe\" --stay";
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // literal.
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &game));
    // CreateProcessW returns before the new program has got going; the run must not start until
    // the game has left its record.
    testing::WaitForRecord(myst() + L"\\bin\\myst4.exe");
    WindowScript script;
    script.Then(TickAndStart(L"1"));  // nothing to do, and still refused
    script.RunFrom(main);
    TerminateProcess(game.hProcess, 0);
    // TerminateProcess only asks for the end. The wait lets the process go, so that its exe no
    // longer blocks the removal of the scratch folder.
    WaitForSingleObject(game.hProcess, 10000);
    CloseHandle(game.hThread);
    CloseHandle(game.hProcess);
    // This ASSERT can leave the test early, so it comes after the game has been stopped and its
    // handles closed.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, L"<msg_error_mystrunning/t>");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(ReadWhole(Folder(L"english\\sound.m4b")), "own sound of english");
}

TEST_F(InstallerWindowTest, TooLittleSpaceWarnsAndOpensTheWindowAgainAsItWas) {
    formOrvaneMain& main = Start(L"0", L"");
    testing::FakeDiskSpace disk;
    disk.freeBytes = std::uint64_t{1000} * 1048576;  // two languages need 1040
    CurrentServices().diskSpace = &disk;
    Disc dvd(L"r:", Disc::Both);
    WindowScript script;
    script.Then(TickAndStart(L"012"));
    script.Then([](formOrvaneConfig& window) {
        for (int i = 0; i < static_cast<int>(kLanguageCount); ++i) {
            EXPECT_EQ(window.Get<ui::CheckBox>(L"chkLanguage", i).Value(), i == 0) << i;
        }
        EXPECT_TRUE(window.Get(L"cmdRunConfig").Enabled());
        EXPECT_TRUE(window.Get(L"chkLanguage", 1).Enabled());
        EXPECT_FALSE(window.Get(L"picProgressContainer").IsShown());
        testing::Click(window.Get(L"cmdCancel"));
    });
    script.RunFrom(main);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, L"<msg_info_lowdiskspace/s1> 40 <msg_info_lowdiskspace/s2>");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(Exists(Folder(L"xenglish")));
}

TEST_F(InstallerWindowTest, TheTitleBarCloseWaitsWhileTheWorkRuns) {
    formOrvaneMain& main = Start(L"", L"");
    // Declared outside the message callback, so that the disc put in there stays until the run has
    // copied from it.
    std::optional<Disc> dvd;
    bool stillOpen = false;
    messages.script = {{MessageAnswer::Ok, [&] {
                            // The user tries to close the window while it asks for the disc.
                            SendMessageW(testing::Handle(*testing::OpenModalForm<formOrvaneConfig>(main)), WM_CLOSE, 0, 0);
                            // SendMessageW returns only after the window has handled the close, so
                            // this sees its effect. The disc goes in afterwards, and the Ok answer
                            // then finds it without a second box.
                            stillOpen = testing::OpenModalForm<formOrvaneConfig>(main) != nullptr;
                            dvd.emplace(L"t:", Disc::Both);
                        }}};
    WindowScript script;
    script.Then(TickAndStart(L"3"));
    script.RunFrom(main);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(Added(3));
}

// The Win32 file system, except that one file reads short after some bytes, as a damaged disc does.
class DamagedDiscFiles final : public testing::ForwardingFileSystem {
public:
    // `real` must outlive this object, and so must this object outlive the run that uses it.
    // `readable` is the number of bytes the damaged file still gives.
    DamagedDiscFiles(FileSystem& real, std::wstring damaged, std::int64_t readable)
        : ForwardingFileSystem(real), damaged_(std::move(damaged)), readable_(readable) {}
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring& path) override {
        auto file = ForwardingFileSystem::OpenForReading(path);
        // An open that failed is passed on unchanged, as is every other file. The comparison is
        // exact, so `damaged` must be spelled, case included, as the installer builds the path.
        if (!file || path != damaged_) return file;
        return std::unique_ptr<ReadableFile>(std::make_unique<testing::DamagedFile>(file.Take(), readable_));
    }

private:
    std::wstring damaged_;
    std::int64_t readable_;
};

TEST_F(InstallerWindowTest, ACopyFailingHalfWayLeavesNothingHalfAdded) {
    formOrvaneMain& main = Start(L"", L"4");
    Disc dvd1(L"r:", Disc::Dvd1), dvd2(L"s:", Disc::Dvd2);
    DamagedDiscFiles files(*CurrentServices().files, L"s:\\common\\data\\dutch\\data.m4b", 1048576 + 2000);
    CurrentServices().files = &files;
    WindowScript script;
    script.Then(TickAndStart(L"0145"));
    script.RunFrom(main);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, L"<msg_error_copyfailed/t>");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    for (const wchar_t* name : {L"xgerman", L"xenglish", L"xdutch"}) EXPECT_FALSE(Exists(Folder(name))) << name;
    EXPECT_EQ(ReadWhole(Folder(L"xitalian\\sound.m4b")), "own sound of italian");
    EXPECT_EQ(EnabledOptions(), (LanguageFlags{false, false, false, false, true, false}));
}

TEST_F(InstallerWindowTest, AFileInUseKeepsItsLanguageWhole) {
    formOrvaneMain& main = Start(L"", L"25");
    program_.MakeFile(L"myst4\\data\\xdutch\\notes.txt", "the player's own");
    // Another program has French's second file open and shares it for reading only.
    HANDLE open = CreateFileW(Folder(L"xfrench\\sound.m4b").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // The handle doesn't share deletion, so Windows refuses to delete the file until it is closed.
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    WindowScript script;
    script.Then(TickAndStart(L""));
    script.RunFrom(main);
    CloseHandle(open);
    // The first box is for French, whose file is held open, and the second for Dutch, whose folder
    // can't go while notes.txt is in it. A failure with one language doesn't stop the next.
    EXPECT_EQ(messages.Titles(), (std::vector<std::wstring>{L"<msg_error_deletefailed/t>", L"<msg_error_foldernotremoved/t>"}));
    // This file was not in use, yet it must still be there: a language is removed with both its
    // files or not at all.
    EXPECT_EQ(ReadWhole(Folder(L"xfrench\\data.m4b")), "own data of french");
    EXPECT_EQ(ReadWhole(Folder(L"xfrench\\sound.m4b")), "own sound of french");
    EXPECT_TRUE(main.Get(L"optLanguage", 2).Enabled());
    // Dutch went, except the file that was not its own.
    EXPECT_EQ(ReadWhole(Folder(L"xdutch\\notes.txt")), "the player's own");
    EXPECT_FALSE(Exists(Folder(L"xdutch\\data.m4b")));
    EXPECT_FALSE(main.Get(L"optLanguage", 5).Enabled());
}

TEST_F(InstallerWindowTest, TheBarOnThePictureBoxPixelByPixel) {
    formOrvaneMain& main = Start(L"", L"");
    formOrvaneConfig window;
    ASSERT_TRUE(window.Create(main).ok());
    window.Get(L"picProgressContainer").SetVisible(true);
    window.Show();
    ui::PictureBox& box = window.Get<ui::PictureBox>(L"picProgress");
    PictureBoxSurface surface(box);
    std::optional<ProgressBinding> binding(std::in_place, surface, kInstallerBarStyle);
    const ProgressBarState& bar = CurrentProgressBar();
    const COLORREF background = GetSysColor(COLOR_DESKTOP);
    const auto packed = [](RgbTriple c) { return RGB(c.Red, c.Green, c.Blue); };
    for (const auto& [fraction, right] : {std::pair{0.5f, 170}, {1.0f, 341}, {0.0f, 0}}) {
        ProgressDraw(fraction);
        box.Refresh();
        HDC dc = GetDC(testing::Handle(box));
        int wrong = 0;
        for (int y = 0; y < 17; ++y) {
            const COLORREF row = y < 5 ? packed(UpperBandColor(bar, y))
                                 : y < 12 ? RGB(bar.MiddleColor.Red, bar.MiddleColor.Green, bar.MiddleColor.Blue)
                                          : packed(LowerBandColor(bar, y - 12));
            for (int x = 0; x < 341; ++x) {
                const COLORREF expected = x < right ? row : background;
                const COLORREF seen = GetPixel(dc, x, y);
                if (seen != expected && ++wrong <= 5)
                    ADD_FAILURE() << "fraction " << fraction << " pixel " << x << "," << y << ": " << std::hex << seen
                                  << " instead of " << expected;
            }
        }
        ReleaseDC(testing::Handle(box), dc);
        EXPECT_EQ(wrong, 0) << fraction;
    }
    // The stripe is the highlight colour, the top row one step from the inactive title bar colour.
    EXPECT_EQ(PackRgb(bar.MiddleColor), GetSysColor(COLOR_HIGHLIGHT));
    binding.reset();
    window.Close();
}

// The window the elevated part showed, as a timer saw it: the installer window (its caption is its
// title's key), shown, owned by a window that is not, with the ticks it was given.
struct ElevatedWindowSeen {
    bool shown = false;
    bool ownerHidden = false;
    bool englishTicked = false;
    bool germanTicked = true;
};
ElevatedWindowSeen elevatedWindow;

BOOL CALLBACK NoteElevatedWindow(HWND window, LPARAM) {
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    if (std::wstring(caption) != L"<config_title>" || !IsWindowVisible(window)) return TRUE;
    elevatedWindow.shown = true;
    const HWND owner = GetWindow(window, GW_OWNER);
    elevatedWindow.ownerHidden = owner != nullptr && !IsWindowVisible(owner);
    const auto ticked = [&](const wchar_t* name) {
        const HWND box = FindWindowExW(window, nullptr, L"Button", name);
        return box != nullptr && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    elevatedWindow.englishTicked = ticked(L"<common_lang_english>");
    elevatedWindow.germanTicked = ticked(L"<common_lang_german>");
    PostMessageW(window, WM_CLOSE, 0, 0);  // as the title-bar close: nothing is changed
    return FALSE;
}
void CALLBACK LookForElevatedWindow(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), NoteElevatedWindow, 0);
}

// The elevated part's "installer" command, run here with facts that make every folder one only
// administrators may change (under Wine each is the player's): it holds and judges the folders,
// opens the installer window over a hidden owner, with the installed languages ticked, and ends
// once it is closed; nothing changes.
TEST_F(InstallerWindowTest, TheElevatedPartOpensTheInstallerWindowOverAHiddenOwner) {
    Start(L"1", L"");
    window_.reset();
    testing::PumpMessages();
    host::HostRights rights;
    rights.administrator = true;
    rights.fallback = {.descriptor = Descriptor::Read, .owner = FolderOwner::Administrators};
    Rights* const realRights = CurrentServices().rights;
    CurrentServices().rights = &rights;
    State() = SharedState{};
    elevatedWindow = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForElevatedWindow);

    const int exitCode = RunElevatedPart({kElevatedArgument, L"installer", myst()}, program_.path(),
                                         OpenElevatedInstallerWindow);

    KillTimer(nullptr, timer);
    CurrentServices().rights = realRights;
    EXPECT_EQ(exitCode, kElevatedDone);
    EXPECT_TRUE(elevatedWindow.shown) << "no installer window";
    EXPECT_TRUE(elevatedWindow.ownerHidden);
    EXPECT_TRUE(elevatedWindow.englishTicked);
    EXPECT_FALSE(elevatedWindow.germanTicked);
    EXPECT_TRUE(std::filesystem::exists(host::ToHostPath(Folder(L"english\\sound.m4b")))) << "changed";
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace pellarine
