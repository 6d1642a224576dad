#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "core/GameLaunch.h"
#include "core/LanguageFile.h"
#include "core/LanguageInstaller.h"
#include "core/ProgressBar.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "host/HostFileSystem.h"
#include "host/HostServices.h"
#include "support/DamagedFile.h"
#include "support/FaultInjection.h"
#include "support/FakeDiskSpace.h"
#include "support/ForwardingFileSystem.h"
#include "support/InstallerDoubles.h"
#include "support/KeyEchoLanguage.h"
#include "support/MystLayout.h"
#include "support/ScopedGlobals.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/StartRecorder.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

using testing::ScriptedMessageBoxes;
using testing::TestFolder;
constexpr std::size_t kMiB = 1048576;

// The host file system with drive letters (MappedDrives: "e:\x" is the test folder's drives\e\x).
// It can also make a source file read short after some bytes (a damaged disc), a target refuse
// writes after some bytes (a full disk) or lose bytes unnoticed, and refuse to move or delete a file
// (a file in use).
class DriveFileSystem final : public testing::MappedDrives {
public:
    DriveFileSystem(FileSystem& inner, const TestFolder& root) : MappedDrives(inner, root.path()) {}

    Status DeletePath(const std::wstring& path, ListingScope scope) override {
        if (inUse.count(path) && PathExists(path, scope)) return Status::Failed(L"in use");
        return MappedDrives::DeletePath(path, scope);
    }
    Status RenamePath(const std::wstring& from, const std::wstring& to) override {
        if (inUse.count(from)) return Status::Failed(L"in use");
        return MappedDrives::RenamePath(from, to);
    }
    Status RenameReplacing(const std::wstring& from, const std::wstring& to) override {
        if (inUse.count(from) || inUse.count(to)) return Status::Failed(L"in use");
        return MappedDrives::RenameReplacing(from, to);
    }
    Presence LookUp(const std::wstring& path, ListingScope scope) override {
        if (unreadable.count(path)) return Presence::Unknown;
        return MappedDrives::LookUp(path, scope);
    }
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring& path) override {
        auto file = MappedDrives::OpenForReading(path);
        const auto damaged = readableBytes.find(path);
        if (!file || damaged == readableBytes.end()) return file;
        return std::unique_ptr<ReadableFile>(std::make_unique<testing::DamagedFile>(file.Take(), damaged->second));
    }
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override {
        auto file = MappedDrives::CreateForWriting(path);
        const auto full = writableBytes.find(path);
        if (!file || (full == writableBytes.end() && !losesBytes.count(path))) return file;
        return std::unique_ptr<WritableFile>(
            std::make_unique<FaultyTarget>(file.Take(), full == writableBytes.end() ? -1 : full->second));
    }

    std::map<std::wstring, std::int64_t> readableBytes;  // source path -> bytes readable before it fails
    std::map<std::wstring, std::int64_t> writableBytes;  // target path -> bytes writable before the disk is full
    std::set<std::wstring> losesBytes;                   // targets whose writes drop a byte and report success
    std::set<std::wstring> inUse;                        // files that can be neither moved nor deleted
    std::set<std::wstring> unreadable;                   // entries whose look fails

private:
    class FaultyTarget final : public WritableFile {
    public:
        FaultyTarget(std::unique_ptr<WritableFile> file, std::int64_t room) : file_(std::move(file)), room_(room) {}
        Status Write(const void* data, std::size_t count) override {
            if (room_ < 0) return file_->Write(data, count - 1);  // loses the last byte of each write
            if (static_cast<std::int64_t>(count) > room_) return Status::Failed(L"disk full");
            room_ -= static_cast<std::int64_t>(count);
            return file_->Write(data, count);
        }
        std::int64_t Size() const override { return file_->Size(); }
        Status Close() override { return file_->Close(); }

    private:
        std::unique_ptr<WritableFile> file_;
        std::int64_t room_;
    };
};

using testing::FakeProcessList;
using testing::FractionSurface;
using testing::RecordingView;

using testing::kLanguageFolders;

// Myst IV in <test>\myst, DVDs under <test>\drives\<letter>, a language file whose every text is
// its own key in brackets.
class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::InstallHostServices();
        testing::UseKeyEchoLanguage(testing::kBracketedKeys);
        CurrentServices().files = &files;
        CurrentServices().messages = &messages;
        CurrentServices().processList = &processes;
        CurrentServices().diskSpace = &disk;
        State().LanguageCodes = testing::EveryLanguageCode();
        State().MystFolder = myst;
        root.MakeFile(L"myst\\bin\\myst4.exe");
        root.MakeFolder(L"myst\\data");
        DetectInstalledLanguages();
    }

    // A disc in drive `letter`: DVD 1 holds every sound.m4b, DVD 2 every data.m4b.
    void InsertDisc(wchar_t letter, int disc) {
        for (const wchar_t* name : kLanguageFolders)
            root.MakeFile(Drive(letter) + L"\\common\\data\\" + name + (disc == 1 ? L"\\sound.m4b" : L"\\data.m4b"),
                          Content(name, disc));
    }
    static std::wstring Drive(wchar_t letter) { return L"drives\\" + std::wstring(1, letter); }
    static std::string Content(const wchar_t* name, int disc) {
        return std::string(disc == 1 ? "sound of " : "data of ") + std::string(name, name + wcslen(name));
    }
    // A language folder of Myst IV's ("german", "xgerman") with game files of an earlier install.
    void MakeLanguage(const std::wstring& folder) { mystLayout.MakeLanguageFolder(folder); }
    // Whether the language's disabled folder holds both copied files with the DVDs' content.
    bool Added(const wchar_t* name) const {
        const std::wstring folder = std::wstring(L"myst\\data\\x") + name;
        return root.ReadFile(folder + L"\\sound.m4b") == Content(name, 1) &&
               root.ReadFile(folder + L"\\data.m4b") == Content(name, 2);
    }
    // The names in a folder of the data folder, sorted; none when it is not there.
    std::vector<std::wstring> Entries(const std::wstring& folder) const {
        std::vector<std::wstring> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(host::ToHostPath(myst + L"\\data\\" + folder), error))
            names.push_back(entry.path().filename().wstring());
        std::sort(names.begin(), names.end());
        return names;
    }
    testing::ScopedGlobals globals;
    TestFolder root;
    const std::wstring myst = root / L"myst";
    testing::MystLayout mystLayout{root, L"myst\\data", "old"};
    host::HostFileSystem hostFiles;
    DriveFileSystem files{hostFiles, root};
    ScriptedMessageBoxes messages;
    FakeProcessList processes;
    testing::FakeDiskSpace disk;
    RecordingView view;
    FractionSurface bar;
    ProgressBinding binding{bar, {.middleHeight = 7}};
    LanguageInstaller installer{view};
};

TEST_F(InstallerTest, CopiesInChunksAndDrawsAfterEach) {
    struct Case { std::size_t size; std::vector<int> fills; };
    const Case cases[] = {
        {0, {}},                          // created empty, nothing drawn
        {3 * kMiB, {0, 333, 667, 1000}},  // a first chunk of nothing, then three whole ones
        {1500000, {301, 1000}},           // 451,424 bytes first, then 1,048,576
        {100, {1000}},
    };
    for (const Case& c : cases) {
        std::string bytes(c.size, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
        root.MakeFile(L"source.bin", bytes);
        bar.fills.clear();
        view.statuses.clear();
        const Status copied = installer.CopyFileWithProgress(root / L"source.bin", myst + L"\\data\\xdutch", L"data.m4b");
        ASSERT_TRUE(copied.ok()) << c.size;
        EXPECT_TRUE(root.Exists(L"myst\\data\\xdutch\\data.m4b")) << c.size;  // an empty copy too
        EXPECT_EQ(root.ReadFile(L"myst\\data\\xdutch\\data.m4b"), bytes) << c.size;
        EXPECT_EQ(bar.fills, c.fills) << c.size;
        EXPECT_EQ(view.statuses, std::vector<std::wstring>{L"[config_status_copyfile] \"" + (root / L"source.bin") + L"\" ..."});
    }
}

TEST_F(InstallerTest, CopyReplacesALeftOverTargetAndMakesMissingFolders) {
    root.MakeFile(L"source.bin", "new");
    root.MakeFile(L"myst\\data\\xitalian\\sound.m4b", "a much longer file left over from an earlier attempt");
    ASSERT_TRUE(installer.CopyFileWithProgress(root / L"source.bin", myst + L"\\data\\xitalian", L"sound.m4b").ok());
    EXPECT_EQ(root.ReadFile(L"myst\\data\\xitalian\\sound.m4b"), "new");

    // Without the game's data folder both levels are made.
    std::filesystem::remove_all(host::ToHostPath(myst + L"\\data"));
    ASSERT_TRUE(installer.CopyFileWithProgress(root / L"source.bin", myst + L"\\data\\xitalian", L"sound.m4b").ok());
    EXPECT_EQ(root.ReadFile(L"myst\\data\\xitalian\\sound.m4b"), "new");
}

TEST_F(InstallerTest, AFailingCopyStopsDeletesItsTargetAndReports) {
    root.MakeFile(L"source.bin", std::string(3 * kMiB + 10, 'x'));
    files.readableBytes[root / L"source.bin"] = kMiB + 10;  // the second whole chunk reads short
    const Status copied = installer.CopyFileWithProgress(root / L"source.bin", myst + L"\\data\\xdutch", L"data.m4b");
    EXPECT_FALSE(copied.ok());
    EXPECT_EQ(copied.detail(), L"[msg_error_copyread/s]");
    EXPECT_FALSE(root.Exists(L"myst\\data\\xdutch\\data.m4b"));
    EXPECT_EQ(bar.fills.size(), 2u);  // ten bytes and one whole chunk, then the loop ended

    // A source that cannot be opened at all.
    EXPECT_FALSE(installer.CopyFileWithProgress(root / L"missing.bin", myst + L"\\data\\xdutch", L"data.m4b").ok());
    EXPECT_FALSE(root.Exists(L"myst\\data\\xdutch\\data.m4b"));
}

TEST_F(InstallerTest, AFullDiskOrACopyOfTheWrongLengthFailsAndLeavesNoTarget) {
    const std::wstring target = myst + L"\\data\\xdutch\\data.m4b.copying";  // written under this name
    root.MakeFile(L"source.bin", std::string(3 * kMiB + 10, 'x'));
    struct Case { const char* what; std::int64_t writable; bool losesBytes; const wchar_t* detail; std::size_t draws; };
    const Case cases[] = {
        {"disk full at the second chunk", 10 + kMiB / 2, false, L"disk full", 1},
        {"bytes lost unnoticed", -1, true, L"[msg_error_copylength/s]", 4},
    };
    for (const Case& c : cases) {
        files.writableBytes.clear();
        files.losesBytes.clear();
        if (c.writable >= 0) files.writableBytes[target] = c.writable;
        if (c.losesBytes) files.losesBytes.insert(target);
        bar.fills.clear();
        const Status copied = installer.CopyFileWithProgress(root / L"source.bin", myst + L"\\data\\xdutch", L"data.m4b");
        EXPECT_FALSE(copied.ok()) << c.what;
        EXPECT_EQ(copied.detail(), c.detail) << c.what;
        EXPECT_FALSE(root.Exists(L"myst\\data\\xdutch\\data.m4b")) << c.what;
        EXPECT_FALSE(root.Exists(L"myst\\data\\xdutch\\data.m4b.copying")) << c.what;
        EXPECT_EQ(bar.fills.size(), c.draws) << c.what;
    }
}

TEST_F(InstallerTest, InstallsFromTheDiscsWhereverTheyAre) {
    struct Case { const char* what; wchar_t dvd1, dvd2; };
    const Case cases[] = {{"two drives", L'e', L'f'}, {"one disc holding both", L'g', L'g'}, {"last letters", L'z', L'd'}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(host::ToHostPath(root / L"drives"));
        std::filesystem::remove_all(host::ToHostPath(myst + L"\\data"));
        root.MakeFolder(L"myst\\data");
        InsertDisc(c.dvd1, 1);
        InsertDisc(c.dvd2, 2);
        view.statuses.clear();
        installer.InstallLanguages(L"035");
        EXPECT_TRUE(messages.shown.empty()) << c.what;
        EXPECT_TRUE(Added(L"german") && Added(L"spanish") && Added(L"dutch")) << c.what;
        EXPECT_FALSE(root.Exists(L"myst\\data\\xenglish")) << c.what;
        const std::wstring d1 = std::wstring(1, c.dvd1) + L":\\common\\data\\";
        const std::wstring d2 = std::wstring(1, c.dvd2) + L":\\common\\data\\";
        const std::vector<std::wstring> expected = {
            L"[config_status_searchfor] Myst 4 (DVD 1) ...",
            L"[config_status_copyfile] \"" + d1 + L"german\\sound.m4b\" ...",
            L"[config_status_copyfile] \"" + d1 + L"spanish\\sound.m4b\" ...",
            L"[config_status_copyfile] \"" + d1 + L"dutch\\sound.m4b\" ...",
            L"[config_status_searchfor] Myst 4 (DVD 2) ...",
            L"[config_status_copyfile] \"" + d2 + L"german\\data.m4b\" ...",
            L"[config_status_copyfile] \"" + d2 + L"spanish\\data.m4b\" ...",
            L"[config_status_copyfile] \"" + d2 + L"dutch\\data.m4b\" ...",
            L"[config_status_finish]",  // not the last copy while the copies get their names
        };
        EXPECT_EQ(view.statuses, expected) << c.what;
    }
}

TEST_F(InstallerTest, WhenTwoDrivesHoldADiscTheFirstLetterWins) {
    InsertDisc(L'e', 1);
    InsertDisc(L'f', 2);
    for (wchar_t later : {L'k', L'z'}) {  // copies with other content on later letters
        root.MakeFile(Drive(later) + L"\\common\\data\\english\\sound.m4b", "later sound");
        root.MakeFile(Drive(later) + L"\\common\\data\\italian\\sound.m4b", "later sound");
        root.MakeFile(Drive(later) + L"\\common\\data\\english\\data.m4b", "later data");
        root.MakeFile(Drive(later) + L"\\common\\data\\italian\\data.m4b", "later data");
    }
    installer.InstallLanguages(L"4");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(Added(L"italian"));
    EXPECT_EQ(view.statuses[1], L"[config_status_copyfile] \"e:\\common\\data\\italian\\sound.m4b\" ...");
    EXPECT_EQ(view.statuses[3], L"[config_status_copyfile] \"f:\\common\\data\\italian\\data.m4b\" ...");
}

TEST_F(InstallerTest, AsksForEachMissingDiscUntilCancelled) {
    const std::wstring dvd1Text = L"[msg_info_changedvd/s1] Myst 4 - Revelation (DVD 1) [msg_info_changedvd/s2]";
    const std::wstring dvd2Text = L"[msg_info_changedvd/s1] Myst 4 - Revelation (DVD 2) [msg_info_changedvd/s2]";
    root.MakeFolder(L"myst\\data\\xfrench");  // an empty disabled folder of a language on the list
    InsertDisc(L'c', 1);                        // a DVD tree on c is never searched
    messages.script = {{MessageAnswer::Ok, nullptr}, {MessageAnswer::Ok, [&] { InsertDisc(L'h', 1); }},
                       {MessageAnswer::Ok, [&] { InsertDisc(L'e', 2); }}};
    installer.InstallLanguages(L"24");
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].text, dvd1Text);
    EXPECT_EQ(messages.shown[0].title, L"[msg_info_changedvd/t]");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(messages.shown[2].text, dvd2Text);
    EXPECT_TRUE(Added(L"french") && Added(L"italian"));
    // The status line stays as it was while the user is asked again.
    EXPECT_EQ(view.statuses.front(), L"[config_status_searchfor] Myst 4 (DVD 1) ...");
    EXPECT_EQ(view.statuses[1], L"[config_status_copyfile] \"h:\\common\\data\\french\\sound.m4b\" ...");
}

TEST_F(InstallerTest, CancelAtEitherDiscLeavesNoLanguageHalfAdded) {
    struct Case { const char* what; bool dvd1Inserted; };
    for (const Case& c : {Case{"cancel at DVD 1", false}, Case{"cancel at DVD 2", true}}) {
        std::filesystem::remove_all(host::ToHostPath(root / L"drives"));
        std::filesystem::remove_all(host::ToHostPath(myst + L"\\data"));
        MakeLanguage(L"english");
        // A language on the list with one file in each folder (so not installed).
        root.MakeFile(L"myst\\data\\german\\sound.m4b", "old sound");
        root.MakeFile(L"myst\\data\\xgerman\\data.m4b", "one file of an earlier half copy");
        if (c.dvd1Inserted) InsertDisc(L'e', 1);
        messages.shown.clear();
        messages.script = {{MessageAnswer::Cancel, nullptr}};
        installer.InstallLanguages(L"045");
        EXPECT_EQ(messages.shown.size(), 1u) << c.what;
        for (const wchar_t* name : {L"xspanish", L"xdutch"})
            EXPECT_FALSE(root.Exists(std::wstring(L"myst\\data\\") + name)) << c.what;
        // The file of the earlier half copy is not this run's: it stays, and so does its folder.
        EXPECT_EQ(root.ReadFile(L"myst\\data\\xgerman\\data.m4b"), "one file of an earlier half copy") << c.what;
        EXPECT_FALSE(root.Exists(L"myst\\data\\xgerman\\sound.m4b.copying")) << c.what;
        EXPECT_EQ(root.ReadFile(L"myst\\data\\german\\sound.m4b"), "old sound") << c.what;
        EXPECT_EQ(root.ReadFile(L"myst\\data\\english\\data.m4b"), "old data of english") << c.what;
    }
}

TEST_F(InstallerTest, ACopyFailingHalfWayTakesBackTheWholeRun) {
    InsertDisc(L'e', 1);
    InsertDisc(L'f', 2);
    root.MakeFile(L"drives\\f\\common\\data\\spanish\\data.m4b", std::string(2 * kMiB + 5, 's'));
    files.readableBytes[L"f:\\common\\data\\spanish\\data.m4b"] = kMiB;
    std::filesystem::remove_all(host::ToHostPath(myst + L"\\data"));  // made by the run, so taken back too
    installer.InstallLanguages(L"135");
    EXPECT_FALSE(root.Exists(L"myst\\data"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, L"[msg_error_copyfailed/t]");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].text, L"[msg_error_copyfailed/s1] \"f:\\common\\data\\spanish\\data.m4b\"\r\n"
                                      L"[msg_error_copyread/s]\r\n\r\n[msg_error_copyfailed/s2]");
}

TEST_F(InstallerTest, RemovesTheTwoFilesAndTheFolderOfEachLanguage) {
    MakeLanguage(L"german");
    MakeLanguage(L"xgerman");              // both folders: only the disabled one goes
    MakeLanguage(L"xfrench");
    MakeLanguage(L"italian");
    root.MakeFile(L"myst\\data\\italian\\notes.txt", "the player's own");
    MakeLanguage(L"english");
    installer.RemoveLanguages(L"024");
    EXPECT_EQ(view.statuses, std::vector<std::wstring>{L"[config_status_uninstall]"});
    EXPECT_FALSE(root.Exists(L"myst\\data\\xgerman"));
    EXPECT_FALSE(root.Exists(L"myst\\data\\xfrench"));
    EXPECT_TRUE(root.Exists(L"myst\\data\\german\\sound.m4b") && root.Exists(L"myst\\data\\german\\data.m4b"));
    // A folder with other files keeps them, and says so.
    EXPECT_EQ(root.ReadFile(L"myst\\data\\italian\\notes.txt"), "the player's own");
    EXPECT_FALSE(root.Exists(L"myst\\data\\italian\\sound.m4b") || root.Exists(L"myst\\data\\italian\\data.m4b"));
    EXPECT_EQ(messages.Titles(), std::vector<std::wstring>{L"[msg_error_foldernotremoved/t]"});
    EXPECT_TRUE(messages.shown[0].text.ends_with(L"[msg_error_foldernotremoved/s2]")) << "the language's files went";
    EXPECT_TRUE(root.Exists(L"myst\\data\\english\\data.m4b"));
}

// The disabled folder is the one a removal clears; when it holds none of the language's files, the
// box must not say that they were deleted.
TEST_F(InstallerTest, AFolderKeptWithoutLanguageFilesDoesNotClaimThemDeleted) {
    MakeLanguage(L"german");
    root.MakeFile(L"myst\\data\\xgerman\\notes.txt", "the player's");
    installer.RemoveLanguages(L"0");
    ASSERT_EQ(messages.Titles(), std::vector<std::wstring>{L"[msg_error_foldernotremoved/t]"});
    EXPECT_TRUE(messages.shown[0].text.ends_with(L"[msg_error_foldernotremoved/s3]"))
        << ::testing::PrintToString(messages.shown[0].text);
    EXPECT_EQ(root.ReadFile(L"myst\\data\\xgerman\\notes.txt"), "the player's");
}

TEST_F(InstallerTest, AFileInUseLeavesItsLanguageWhole) {
    MakeLanguage(L"xdutch");
    MakeLanguage(L"xspanish");
    files.inUse.insert(myst + L"\\data\\xdutch\\sound.m4b");  // moved second: the first is put back
    installer.RemoveLanguages(L"35");
    EXPECT_EQ(root.ReadFile(L"myst\\data\\xdutch\\data.m4b"), "old data of dutch");
    EXPECT_EQ(root.ReadFile(L"myst\\data\\xdutch\\sound.m4b"), "old sound of dutch");
    EXPECT_FALSE(root.Exists(L"myst\\data\\xspanish"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, L"[msg_error_deletefailed/s1] \"" + myst +
                                          L"\\data\\xdutch\\sound.m4b\"\r\nin use\r\n\r\n[msg_error_deletefailed/s2]");
}

// Only a run record names a file as the installer's: files that merely end like the run's own
// (left by an older version, or made by the player) are never touched, whatever the run does.
TEST_F(InstallerTest, FilesNoRunRecordNamesAreNeverTouched) {
    const std::vector<std::wstring> strangers = {L"xfrench\\data.m4b.removing", L"xfrench\\sound.m4b.copying",
                                                 L"xgerman\\sound.m4b.copying", L"xgerman\\data.m4b.kept"};
    root.MakeFile(L"myst\\data\\xfrench\\sound.m4b", "old sound");
    MakeLanguage(L"xgerman");
    for (const std::wstring& name : strangers) root.MakeFile(L"myst\\data\\" + name, "not the run's");
    DetectInstalledLanguages();
    view.ticked = {1, 0, 0, 0, 0, 0};
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished) << "a run that changes nothing";
    EXPECT_TRUE(messages.shown.empty());
    installer.RemoveLanguages(L"02");
    for (const std::wstring& name : strangers)
        EXPECT_EQ(root.ReadFile(L"myst\\data\\" + name), "not the run's") << ::testing::PrintToString(name);
    EXPECT_FALSE(root.Exists(L"myst\\data\\xfrench\\sound.m4b") || root.Exists(L"myst\\data\\xgerman\\sound.m4b"));
    EXPECT_EQ(messages.Titles(), (std::vector<std::wstring>{L"[msg_error_foldernotremoved/t]", L"[msg_error_foldernotremoved/t]"}));
}

TEST_F(InstallerTest, FailuresWhileRemovingAreReportedWithoutClaimingTheFilesGone) {
    const std::wstring folder = myst + L"\\data\\xdutch";
    struct Case {
        const char* what;
        std::vector<std::wstring> inUse;
        std::vector<std::wstring> titles;
        std::vector<std::wstring> left;  // files of the language left in its folder
    };
    const Case cases[] = {
        // sound.m4b cannot be moved, and data.m4b cannot be given its name back: both said.
        {"put-back fails", {L"\\sound.m4b", L"\\data.m4b.removing"},
         {L"[msg_error_deletefailed/t]", L"[msg_error_restorefile/t]"}, {L"data.m4b.removing", L"sound.m4b"}},
        // Both moved aside, but one cannot be deleted: the folder stays, with no claim that the
        // language's files were deleted.
        {"aside not deleted", {L"\\data.m4b.removing"}, {L"[msg_error_deletefailed/t]"}, {L"data.m4b.removing"}},
        {"neither aside deleted", {L"\\data.m4b.removing", L"\\sound.m4b.removing"}, {L"[msg_error_deletefailed/t]"},
         {L"data.m4b.removing", L"sound.m4b.removing"}},
    };
    std::vector<std::wstring> firstBoxes;
    for (const Case& c : cases) {
        std::filesystem::remove_all(host::ToHostPath(folder));
        MakeLanguage(L"xdutch");
        files.inUse.clear();
        for (const std::wstring& name : c.inUse) files.inUse.insert(folder + name);
        messages.shown.clear();
        std::filesystem::remove(host::ToHostPath(myst + L"\\data\\" + kRunRecordName));  // each case a fresh start
        installer.RemoveLanguages(L"5");
        EXPECT_EQ(messages.Titles(), c.titles) << c.what;
        std::vector<std::wstring> left;
        for (const auto& entry : std::filesystem::directory_iterator(host::ToHostPath(folder)))
            left.push_back(entry.path().filename().wstring());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << c.what;
        firstBoxes.push_back(messages.shown.empty() ? L"" : messages.shown[0].text);
    }
    EXPECT_EQ(firstBoxes[1],
              L"[msg_error_deletefailed/s1] \"" + folder + L"\\data.m4b.removing\"\r\nin use\r\n\r\n[msg_error_deletefailed/s2]");
    // Several files, one a line, each in its own quotation marks.
    EXPECT_EQ(firstBoxes[2], L"[msg_error_deletefailed/s1] \"" + folder + L"\\data.m4b.removing\"\r\n\"" + folder +
                                 L"\\sound.m4b.removing\"\r\nin use\r\n\r\n[msg_error_deletefailed/s2]");
}

TEST_F(InstallerTest, ACopyFailureWhoseUndoFailsSaysInOneBoxWhatIsLeft) {
    InsertDisc(L'e', 1);
    InsertDisc(L'f', 2);
    root.MakeFile(L"drives\\f\\common\\data\\german\\data.m4b", std::string(kMiB + 5, 'g'));
    files.readableBytes[L"f:\\common\\data\\german\\data.m4b"] = 5;
    const std::wstring stuck = myst + L"\\data\\xgerman\\sound.m4b.copying";
    files.inUse.insert(stuck);  // copied, and cannot be deleted again
    installer.InstallLanguages(L"0");
    EXPECT_EQ(messages.Titles(), std::vector<std::wstring>{L"[msg_error_copyfailed/t]"});
    EXPECT_EQ(messages.shown.back().text, L"[msg_error_copyfailed/s1] \"f:\\common\\data\\german\\data.m4b\"\r\n"
                                          L"[msg_error_copyread/s]\r\n\r\n[msg_error_copyfailed/s3]\r\n" + stuck);
    EXPECT_TRUE(root.Exists(L"myst\\data\\xgerman\\sound.m4b.copying"));
    DetectInstalledLanguages();
    EXPECT_FALSE((*State().InstalledLanguages)[0]) << "an unfinished copy is no language";
}

// A file that was there before the run is not the run's to take back: a data.m4b of French (the
// player's own copy) survives a sound copy that fails, and a Cancel at DVD 2.
TEST_F(InstallerTest, TakingARunBackDeletesOnlyWhatTheRunWrote) {
    InsertDisc(L'e', 1);
    InsertDisc(L'f', 2);
    struct Case { const char* what; bool failingSound; bool dvd2; };
    for (const Case& c : {Case{"a sound copy fails", true, true}, Case{"Cancel at DVD 2", false, false}}) {
        std::filesystem::remove_all(host::ToHostPath(myst + L"\\data"));
        root.MakeFile(L"myst\\data\\xfrench\\data.m4b", "the player's own French data");
        if (!c.dvd2) std::filesystem::remove_all(host::ToHostPath(root / L"drives\\f"));
        files.readableBytes.clear();
        if (c.failingSound) files.readableBytes[L"e:\\common\\data\\spanish\\sound.m4b"] = 2;  // after French's
        messages.shown.clear();
        installer.InstallLanguages(L"23");
        EXPECT_EQ(root.ReadFile(L"myst\\data\\xfrench\\data.m4b"), "the player's own French data") << c.what;
        EXPECT_FALSE(root.Exists(L"myst\\data\\xfrench\\sound.m4b")) << c.what;
        EXPECT_FALSE(root.Exists(L"myst\\data\\xfrench\\sound.m4b.copying")) << c.what;
        EXPECT_FALSE(root.Exists(L"myst\\data\\xspanish")) << c.what << ": made by the run, so taken back";
        const auto errors = std::count_if(messages.shown.begin(), messages.shown.end(),
                                          [](const auto& box) { return box.icon == MessageIcon::Error; });
        EXPECT_EQ(errors, c.failingSound ? 1 : 0) << c.what;
        InsertDisc(L'f', 2);
    }
}

// A run killed at a chosen operation: the fault-injecting file system over the fixture's, so that
// each case names the operation in words ("rename ...\xdutch\data.m4b.copying -> ...").
class KilledRuns {
public:
    explicit KilledRuns(FileSystem& files) : faulty_(files, plan_) {}

    // Runs the planning step with `ticked` under `mode` at the first changing operation that holds
    // `operation`, found by a run without faults after `arrange`; true when that operation was found.
    bool Run(const std::function<void()>& arrange, RecordingView& view, const LanguageFlags& ticked,
             const std::wstring& operation, testing::FaultMode mode = testing::FaultMode::Crash) {
        FileSystem* saved = CurrentServices().files;
        CurrentServices().files = &faulty_;
        arrange();
        view.ticked = ticked;
        plan_.Start(testing::FaultMode::None, 0);
        ApplyLanguageSelection(view);
        plan_.Stop();
        const auto& operations = plan_.operations();
        const auto found = std::find_if(operations.begin(), operations.end(),
                                        [&](const std::wstring& done) { return done.find(operation) != std::wstring::npos; });
        const bool there = found != operations.end();
        arrange();
        plan_.Start(mode, there ? static_cast<int>(found - operations.begin()) + 1 : 0);
        try {
            ApplyLanguageSelection(view);
        } catch (const testing::ProcessKilled&) {
        }
        plan_.Stop();
        CurrentServices().files = saved;
        return there;
    }

private:
    testing::FaultPlan plan_;
    testing::FaultyFileSystem faulty_;
};

// The player's own xfrench\data.m4b (French not installed) is replaced only once the whole run has
// succeeded: a refused final name, or a kill right after the replacing, gives it back.
TEST_F(InstallerTest, AFileTheRunWouldReplaceComesBackWhenTheRunDoesNotSucceed) {
    InsertDisc(L'e', 1);
    InsertDisc(L'f', 2);
    const auto arrange = [&] {
        std::filesystem::remove_all(host::ToHostPath(myst + L"\\data"));
        root.MakeFile(L"myst\\data\\xfrench\\data.m4b", "the player's own French data");
        DetectInstalledLanguages();
        messages.shown.clear();
    };
    const LanguageFlags frenchAndDutch = {0, 0, 1, 0, 0, 1};
    KilledRuns runs(files);
    struct Case { const char* what; const wchar_t* operation; testing::FaultMode mode; };
    for (const Case& c : {Case{"the last final name refused", L"xfrench\\sound.m4b.copying -> ", testing::FaultMode::FailOne},
                          Case{"killed right after the replacing", L"xfrench\\data.m4b.copying -> ", testing::FaultMode::Crash}}) {
        ASSERT_TRUE(runs.Run(arrange, view, frenchAndDutch, c.operation, c.mode)) << c.what;
        if (c.mode == testing::FaultMode::Crash) {  // the next run, with French and Dutch unticked
            messages.shown.clear();
            view.ticked = {};
            DetectInstalledLanguages();
            EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
            EXPECT_TRUE(messages.shown.empty()) << c.what;
        } else {
            EXPECT_EQ(messages.Titles(), std::vector<std::wstring>{L"[msg_error_copyfailed/t]"}) << c.what;
            EXPECT_TRUE(messages.shown[0].text.ends_with(L"[msg_error_copyfailed/s2]")) << c.what;
        }
        EXPECT_EQ(root.ReadFile(L"myst\\data\\xfrench\\data.m4b"), "the player's own French data") << c.what;
        EXPECT_EQ(Entries(L"xfrench"), std::vector<std::wstring>{L"data.m4b"}) << c.what;
        EXPECT_FALSE(root.Exists(L"myst\\data\\xdutch")) << c.what;
        EXPECT_FALSE(root.Exists(std::wstring(L"myst\\data\\") + kRunRecordName)) << c.what;
    }
}

// What the player does between a cut-off run and the next (or at a disc prompt), driven through
// the real installer and switch. Whatever they do, no file the record cannot prove the run wrote
// is moved or deleted, a game start leaves the cut-off run's folders alone, and the next run ends
// with no record and no name of a run's (".copying", ".kept", ".removing") left unless a box names
// it.
TEST_F(InstallerTest, WhatThePlayerDoesBetweenRunsIsNeverTakenForTheRunsOwn) {
    InsertDisc(L'e', 1);
    InsertDisc(L'f', 2);
    testing::StartRecorder launcher;
    CurrentServices().launcher = &launcher;
    const std::wstring data = myst + L"\\data";
    struct Case {
        const char* what;
        std::function<void()> arrange;  // besides an empty data folder
        LanguageFlags ticked;           // of the cut-off run
        const wchar_t* killedAt;        // the operation it dies after; empty: it is not killed
        std::function<void()> hands;    // what the player does then
        LanguageFlags nextTicked;       // of the run that follows
        std::map<std::wstring, std::string> kept;  // the player's files, with their bytes, after it
        std::vector<std::wstring> titles;          // the boxes of the run that follows
    };
    const std::string mine = "the player's own data";
    const auto drop = [&](const std::wstring& relative, const std::string& bytes) {
        return [&, relative, bytes] { root.MakeFile(L"myst\\data\\" + relative, bytes); };
    };
    const auto startMyst = [&](std::uint8_t language) {
        return [&, language] {
            testing::StillWindow window;
            EXPECT_EQ(RunMystWithLanguage(language, window), LaunchOutcome::Refused);
            EXPECT_EQ(messages.Titles(), std::vector<std::wstring>{L"[msg_error_runleft/t]"});
            EXPECT_TRUE(launcher.started.empty());
        };
    };
    const Case cases[] = {
        {"a file dropped into a folder the cut-off run made", [] {}, {0, 0, 0, 0, 0, 1},
         L"bytes to XDATA\\xdutch\\sound.m4b.copying", drop(L"xdutch\\data.m4b", mine), {},
         {{L"xdutch\\data.m4b", mine}}, {L"[msg_error_foldernotremoved/t]"}},
        {"a game start after a cut-off addition", drop(L"xfrench\\data.m4b", mine), {0, 0, 1, 0, 0, 1},
         L"rename XDATA\\xfrench\\sound.m4b.copying -> ", startMyst(2), {}, {{L"xfrench\\data.m4b", mine}}, {}},
        {"a game start after a cut-off removal", [&] { MakeLanguage(L"german"); MakeLanguage(L"xenglish"); },
         {0, 1, 0, 0, 0, 0}, L"rename XDATA\\german\\data.m4b -> ", startMyst(1), {1, 1, 0, 0, 0, 0}, {}, {}},
        {"a subfolder in a folder being removed", drop(L"xgerman\\screenshots\\shot1.jpg", mine), {0, 0, 0, 0, 0, 0},
         L"", [] {}, {0, 0, 0, 0, 0, 1}, {{L"xgerman\\screenshots\\shot1.jpg", mine}}, {}},
        {"a file dropped into a folder cut off while copying from DVD 1", [] {}, {0, 0, 0, 0, 0, 1},
         L"bytes to XDATA\\xdutch\\sound.m4b.copying", drop(L"xdutch\\readme.txt", mine), {0, 0, 0, 0, 0, 1},
         {{L"xdutch\\readme.txt", mine}}, {L"[msg_error_foldernotremoved/t]"}},
    };
    KilledRuns runs(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto arrange = [&] {
            std::filesystem::remove_all(host::ToHostPath(data));
            root.MakeFolder(L"myst\\data");
            if (std::string(c.what).find("subfolder") != std::string::npos) MakeLanguage(L"xgerman");
            c.arrange();
            DetectInstalledLanguages();
            messages.shown.clear();
        };
        if (*c.killedAt != L'\0') {
            std::wstring operation = c.killedAt;
            operation.replace(operation.find(L"XDATA"), 5, data);
            ASSERT_TRUE(runs.Run(arrange, view, c.ticked, operation));
        } else {
            arrange();
            view.ticked = c.ticked;
            EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
            EXPECT_EQ(messages.Titles(), std::vector<std::wstring>{L"[msg_error_foldernotremoved/t]"});
            EXPECT_FALSE(root.Exists(std::wstring(L"myst\\data\\") + kRunRecordName));
        }
        messages.shown.clear();
        c.hands();
        messages.shown.clear();
        DetectInstalledLanguages();
        view.ticked = c.nextTicked;
        EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
        EXPECT_EQ(messages.Titles(), c.titles);
        for (const auto& [relative, bytes] : c.kept) EXPECT_EQ(root.ReadFile(L"myst\\data\\" + relative), bytes);
        EXPECT_FALSE(root.Exists(std::wstring(L"myst\\data\\") + kRunRecordName));
        EXPECT_FALSE(root.Exists(std::wstring(L"myst\\data\\") + kRunRecordUpdateName));
        std::wstring boxes;
        for (const auto& box : messages.shown) boxes += box.text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(host::ToHostPath(data))) {
            const std::wstring name = entry.path().filename().wstring();
            if (name.find(L".copying") == std::wstring::npos && name.find(L".kept") == std::wstring::npos &&
                name.find(L".removing") == std::wstring::npos)
                continue;
            EXPECT_NE(boxes.find(name), std::wstring::npos) << "left unnamed: " << entry.path().string();
        }
        EXPECT_EQ(*State().InstalledLanguages, c.nextTicked) << "the next run does what its ticks say";
    }
}

// At the "Insert DVD 2" prompt the player drops a data.m4b of their own into the folder the run
// made, then cancels or inserts the disc: the file stays, whatever the run does next.
TEST_F(InstallerTest, AFileDroppedAtTheSecondDiscPromptStays) {
    InsertDisc(L'e', 1);
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        SCOPED_TRACE(answer == MessageAnswer::Ok ? "disc inserted" : "cancelled");
        std::filesystem::remove_all(host::ToHostPath(myst + L"\\data"));
        std::filesystem::remove_all(host::ToHostPath(root / Drive(L'f')));
        root.MakeFolder(L"myst\\data");
        DetectInstalledLanguages();
        messages.shown.clear();
        messages.script = {{answer, [&] {
                                root.MakeFile(L"myst\\data\\xdutch\\data.m4b", "the player's");
                                if (answer == MessageAnswer::Ok) InsertDisc(L'f', 2);
                            }}};
        view.ticked = {0, 0, 0, 0, 0, 1};
        EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
        EXPECT_EQ(root.ReadFile(L"myst\\data\\xdutch\\data.m4b"), "the player's");
        EXPECT_EQ(Entries(L"xdutch"), std::vector<std::wstring>{L"data.m4b"});
        EXPECT_FALSE(root.Exists(std::wstring(L"myst\\data\\") + kRunRecordName));
        const std::vector<std::wstring> titles = messages.Titles();
        EXPECT_NE(std::find(titles.begin(), titles.end(), L"[msg_error_foldernotremoved/t]"), titles.end());
    }
}

// The whole tree below the game's folder: each file with its bytes, each folder (with a slash).
std::map<std::wstring, std::string> TreeOf(const std::wstring& folder) {
    std::map<std::wstring, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(host::ToHostPath(folder))) {
        const std::wstring name = entry.path().lexically_relative(host::ToHostPath(folder)).wstring();
        if (entry.is_directory()) {
            tree[name + L"/"] = {};
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return tree;
}

// Both steps are planned whole before either changes anything, and before DVD 1 is asked for: a
// box that says nothing has been changed has the tree it found behind it, whatever the other step
// was to do.
TEST_F(InstallerTest, ABoxThatSaysNothingChangedHasAnUnchangedTree) {
    InsertDisc(L'f', 2);  // DVD 1 is out: a prompt for it would be a box too
    const std::wstring data = myst + L"\\data";
    struct Case {
        const char* what;
        std::function<void()> arrange;  // besides German, to be removed, and Dutch, to be added
        std::wstring title;
    };
    const Case cases[] = {
        {"a look that fails while the removal is planned",
         [&] { files.unreadable.insert(data + L"\\xgerman\\sound.m4b"); }, L"[msg_error_lookup/t]"},
        {"a look that fails while the addition is planned", [&] { files.unreadable.insert(data + L"\\xdutch"); },
         L"[msg_error_lookup/t]"},
        {"the language to add there twice",
         [&] {
             root.MakeFile(L"myst\\data\\dutch\\notes.txt", "the player's");
             root.MakeFolder(L"myst\\data\\xdutch");
         },
         L"[msg_error_twofolders/t]"},
        {"every name for a copy taken",
         [&] {
             for (const wchar_t* number : {L"", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"})
                 root.MakeFile(std::wstring(L"myst\\data\\xdutch\\sound.m4b.copying") + number, "the player's");
         },
         L"[msg_error_namestaken/t]"},
        {"every name for setting aside taken",
         [&] {
             for (const wchar_t* number : {L"", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"})
                 root.MakeFile(std::wstring(L"myst\\data\\xgerman\\data.m4b.removing") + number, "the player's");
         },
         L"[msg_error_namestaken/t]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(host::ToHostPath(data));
        root.MakeFolder(L"myst\\data");
        MakeLanguage(L"xgerman");
        files.unreadable.clear();
        c.arrange();
        const auto before = TreeOf(myst);
        DetectInstalledLanguages();
        messages.shown.clear();
        view.ticked = {0, 0, 0, 0, 0, 1};
        EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
        EXPECT_EQ(messages.Titles(), std::vector<std::wstring>{c.title});
        EXPECT_TRUE(TreeOf(myst) == before) << "the tree changed";
    }
    // The nine names are named, each in its quotes.
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(messages.shown[0].text.find(L"\"" + data + L"\\xgerman\\data.m4b.removing9\""), std::wstring::npos)
        << messages.shown[0].text;
}

// A removal made, then the adding step's record cannot be written (a full disk): the box says what
// of this run stays, the languages removed.
TEST_F(InstallerTest, AnAddingBoxAfterARemovalNamesTheLanguagesRemoved) {
    InsertDisc(L'f', 2);
    MakeLanguage(L"xgerman");
    DetectInstalledLanguages();
    const std::wstring update = myst + L"\\data\\" + kRunRecordUpdateName;
    messages.script = {{MessageAnswer::Ok, [&] {
                            InsertDisc(L'e', 1);
                            files.writableBytes[update] = 0;
                        }}};
    view.ticked = {0, 0, 0, 0, 0, 1};
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_EQ(messages.Titles(), (std::vector<std::wstring>{L"[msg_info_changedvd/t]", L"[msg_error_runrecord/t]"}));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[1].text.ends_with(L"[msg_error_runrecord/s2]\r\n\r\n[msg_error_removedbefore/s]\r\n[common_lang_german]"))
        << messages.shown[1].text;
    EXPECT_FALSE(root.Exists(L"myst\\data\\xgerman"));
    EXPECT_FALSE(root.Exists(L"myst\\data\\xdutch"));
    EXPECT_FALSE(root.Exists(std::wstring(L"myst\\data\\") + kRunRecordName));
}

// A run killed half way is put in order by the next one from its record, whatever that one is
// asked to do: a half-added language goes, a half-removed one comes back whole.
TEST_F(InstallerTest, TheNextRunPutsACutOffRunInOrderFromItsRecord) {
    InsertDisc(L'e', 1);
    InsertDisc(L'f', 2);
    const auto arrange = [&] {
        std::filesystem::remove_all(host::ToHostPath(myst + L"\\data"));
        MakeLanguage(L"english");
        root.MakeFile(L"myst\\data\\xgerman\\sound.m4b", Content(L"german", 1));
        root.MakeFile(L"myst\\data\\xgerman\\data.m4b", Content(L"german", 2));
        DetectInstalledLanguages();
        messages.shown.clear();
    };
    KilledRuns runs(files);
    // Adding French and Dutch, killed right after xdutch\data.m4b got its final name; the player
    // then unticks both.
    ASSERT_TRUE(runs.Run(arrange, view, {1, 1, 1, 0, 0, 1}, L"xdutch\\data.m4b.copying -> "));
    EXPECT_TRUE(root.Exists(L"myst\\data\\xdutch\\data.m4b")) << "the kill came after the name";
    view.ticked = {1, 1, 0, 0, 0, 0};
    DetectInstalledLanguages();
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(root.Exists(L"myst\\data\\xdutch")) << "no lone data.m4b stays";
    EXPECT_FALSE(root.Exists(L"myst\\data\\xfrench"));

    // Removing German, killed after data.m4b became data.m4b.removing; the next run's move of
    // sound.m4b is refused: German is whole again, and says so.
    ASSERT_TRUE(runs.Run(arrange, view, {0, 1, 0, 0, 0, 0}, L"xgerman\\data.m4b -> "));
    EXPECT_TRUE(root.Exists(L"myst\\data\\xgerman\\data.m4b.removing"));
    files.inUse.insert(myst + L"\\data\\xgerman\\sound.m4b");
    DetectInstalledLanguages();
    messages.shown.clear();
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_EQ(messages.Titles(), std::vector<std::wstring>{L"[msg_error_deletefailed/t]"});
    EXPECT_EQ(root.ReadFile(L"myst\\data\\xgerman\\data.m4b"), Content(L"german", 2));
    EXPECT_EQ(root.ReadFile(L"myst\\data\\xgerman\\sound.m4b"), Content(L"german", 1));
    EXPECT_EQ(Entries(L"xgerman"), (std::vector<std::wstring>{L"data.m4b", L"sound.m4b"}));
    EXPECT_EQ(State().InstalledLanguages, (LanguageFlags{1, 1, 0, 0, 0, 0}));
    // Once the file is free, the removal goes through.
    files.inUse.clear();
    messages.shown.clear();
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(root.Exists(L"myst\\data\\xgerman"));
}

// The record of a removal of German that had moved data.m4b aside.
RunRecord GermanRemoval(RunStage stage) {
    RunRecord record;
    record.kind = RunKind::Removing;
    record.stage = stage;
    record.folders = {L"xgerman"};
    record.removals = {{L"xgerman\\data.m4b", L"xgerman\\data.m4b.removing"}};
    return record;
}

// A record is first written whole under the new name and only then given the record's name, so a
// torn new version alone was cut off before any change: it goes unread, and nothing it names is
// touched. A whole new version alone (a replace that was no single step) is the record.
TEST_F(InstallerTest, ANewVersionAloneIsTheRecordWhenWholeAndGoesUnreadWhenTorn) {
    const std::wstring update = std::wstring(L"myst\\data\\") + kRunRecordUpdateName;
    const std::string whole = FormatRunRecord(GermanRemoval(RunStage::Undo));
    MakeLanguage(L"xgerman");
    root.MakeFile(L"myst\\data\\xgerman\\data.m4b.removing", "someone's");
    root.MakeFile(update, whole.substr(0, whole.size() - 12));
    DetectInstalledLanguages();
    view.ticked = {1, 0, 0, 0, 0, 0};
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_TRUE(messages.shown.empty()) << (messages.shown.empty() ? std::wstring() : messages.shown[0].text);
    EXPECT_FALSE(root.Exists(update));
    EXPECT_EQ(Entries(L"xgerman"), (std::vector<std::wstring>{L"data.m4b", L"data.m4b.removing", L"sound.m4b"}));
    EXPECT_EQ(root.ReadFile(L"myst\\data\\xgerman\\data.m4b.removing"), "someone's");

    // Whole, it is the record: the removal is taken back, data.m4b gets its name again.
    std::filesystem::remove(host::ToHostPath(myst + L"\\data\\xgerman\\data.m4b.removing"));
    std::filesystem::rename(host::ToHostPath(myst + L"\\data\\xgerman\\data.m4b"),
                            host::ToHostPath(myst + L"\\data\\xgerman\\data.m4b.removing"));
    root.MakeFile(update, whole);
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_TRUE(messages.shown.empty()) << (messages.shown.empty() ? std::wstring() : messages.shown[0].text);
    EXPECT_FALSE(root.Exists(update));
    EXPECT_FALSE(root.Exists(std::wstring(L"myst\\data\\") + kRunRecordName));
    EXPECT_EQ(Entries(L"xgerman"), (std::vector<std::wstring>{L"data.m4b", L"sound.m4b"}));
}

// A record under its own name that fails its check was damaged after its run began: it is never
// followed and never dropped without a word. Only a move that gives a game file its name back where
// nothing has it is made; everything else it names is left and named, and nothing else changes.
TEST_F(InstallerTest, ADamagedRecordIsReportedAndOnlyWhatTheFoldersProveIsPutBack) {
    const std::wstring record = std::wstring(L"myst\\data\\") + kRunRecordName;
    RunRecord removal = GermanRemoval(RunStage::Finish);
    removal.removals.push_back({L"xgerman\\sound.m4b", L"xgerman\\sound.m4b.removing"});
    std::string damaged = FormatRunRecord(removal);
    damaged[damaged.find("finish")] = 'F';  // a flipped byte
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {{"a flipped byte", damaged},
                          {"cut short", FormatRunRecord(removal).substr(0, damaged.size() - 20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(host::ToHostPath(myst + L"\\data\\xgerman"));
        MakeLanguage(L"xgerman");
        // data.m4b was moved aside; sound.m4b.removing is there beside sound.m4b, so it is not provably the run's.
        std::filesystem::rename(host::ToHostPath(myst + L"\\data\\xgerman\\data.m4b"),
                                host::ToHostPath(myst + L"\\data\\xgerman\\data.m4b.removing"));
        root.MakeFile(L"myst\\data\\xgerman\\sound.m4b.removing", "the player's");
        root.MakeFile(record, c.bytes);
        messages.shown.clear();
        DetectInstalledLanguages();
        view.ticked = {0, 0, 0, 0, 0, 0};
        EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
        ASSERT_EQ(messages.Titles(), (std::vector<std::wstring>{L"[msg_error_recorddamaged/t]"}));
        const std::wstring& text = messages.shown[0].text;
        EXPECT_NE(text.find(L"[msg_error_recorddamaged/s2]\r\n\"" + myst + L"\\data\\xgerman\\data.m4b\""), std::wstring::npos)
            << text;
        EXPECT_NE(text.find(L"[msg_error_recorddamaged/s3]\r\n\"" + myst + L"\\data\\xgerman\\sound.m4b.removing\""),
                  std::wstring::npos)
            << text;
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
        EXPECT_FALSE(root.Exists(record));
        // German is whole again and nothing was removed, though it is unticked: the run stopped.
        EXPECT_EQ(Entries(L"xgerman"), (std::vector<std::wstring>{L"data.m4b", L"sound.m4b", L"sound.m4b.removing"}));
        EXPECT_EQ(root.ReadFile(L"myst\\data\\xgerman\\sound.m4b.removing"), "the player's");
    }
}

// A record of another version (or a whole one naming what no run of ours names) is reported and
// left alone, and so is everything else.
TEST_F(InstallerTest, ARecordOfAnotherKindIsReportedAndLeftAlone) {
    const std::wstring record = std::wstring(L"myst\\data\\") + kRunRecordName;
    std::string other = FormatRunRecord(GermanRemoval(RunStage::Finish));
    other.replace(0, std::string("Pellarine language run 2").size(), "Pellarine language run 1");
    std::string planted = "Pellarine language run 2\nremoving\nfinish\nfolder\tbin\n";
    const std::string cases[] = {"Pellarine language run 1\nremoving\nfinish\nfolder\txgerman\nremove\txgerman\\data.m4b\t"
                                 "xgerman\\data.m4b.removing\nend\n",
                                 other, SignRunRecordLines(planted)};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        std::filesystem::remove_all(host::ToHostPath(myst + L"\\data\\xgerman"));
        MakeLanguage(L"xgerman");
        std::filesystem::rename(host::ToHostPath(myst + L"\\data\\xgerman\\data.m4b"),
                                host::ToHostPath(myst + L"\\data\\xgerman\\data.m4b.removing"));
        root.MakeFile(record, bytes);
        messages.shown.clear();
        view.ticked = {};
        EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
        EXPECT_EQ(messages.Titles(), (std::vector<std::wstring>{L"[msg_error_recordotherkind/t]"}));
        EXPECT_EQ(root.ReadFile(record), bytes);
        EXPECT_EQ(Entries(L"xgerman"), (std::vector<std::wstring>{L"data.m4b.removing", L"sound.m4b"}));
    }
}

// A listing that fails is "could not look", never "not there": German whole beside a stale
// data.m4b.removing, German still ticked, each look of the run failing in turn: nothing is lost.
TEST_F(InstallerTest, AFailedListingNeverPassesForAMissingFile) {
    const auto arrange = [&] {
        std::filesystem::remove_all(host::ToHostPath(myst + L"\\data"));
        MakeLanguage(L"xgerman");
        root.MakeFile(L"myst\\data\\xgerman\\data.m4b.removing", "stale");
        DetectInstalledLanguages();
        messages.shown.clear();
    };
    testing::FaultPlan plan;
    testing::FaultyFileSystem faulty(files, plan);
    CurrentServices().files = &faulty;
    view.ticked = {1, 0, 0, 0, 0, 0};
    arrange();
    plan.Start(testing::FaultMode::None, 0);
    ApplyLanguageSelection(view);
    plan.Stop();
    const int reads = plan.reads();
    ASSERT_GT(reads, 12);
    for (int k = 1; k <= reads; ++k) {
        arrange();
        plan.Start(testing::FaultMode::ReadFails, k);
        EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
        plan.Stop();
        EXPECT_EQ(Entries(L"xgerman"),
                  (std::vector<std::wstring>{L"data.m4b", L"data.m4b.removing", L"sound.m4b"}))
            << "read " << k;
        EXPECT_EQ(root.ReadFile(L"myst\\data\\xgerman\\data.m4b"), "old data of german") << "read " << k;
        EXPECT_LE(messages.shown.size(), 1u) << "read " << k;
    }
}

// Spanish half there in its enabled folder: the addition completes that folder, so that Spanish
// is not there under both names and starts.
TEST_F(InstallerTest, ALanguageIsAddedWhereItsFolderIsSoThatItStarts) {
    InsertDisc(L'e', 1);
    InsertDisc(L'f', 2);
    MakeLanguage(L"english");
    root.MakeFile(L"myst\\data\\spanish\\sound.m4b", "old sound");
    DetectInstalledLanguages();
    view.ticked = {0, 1, 0, 1, 0, 0};
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(root.Exists(L"myst\\data\\xspanish"));
    EXPECT_EQ(root.ReadFile(L"myst\\data\\spanish\\sound.m4b"), Content(L"spanish", 1));
    EXPECT_EQ(root.ReadFile(L"myst\\data\\spanish\\data.m4b"), Content(L"spanish", 2));
    EXPECT_EQ(State().InstalledLanguages, (LanguageFlags{0, 1, 0, 1, 0, 0}));

    // Under both names it cannot be added at all: one box, nothing changed.
    root.MakeFile(L"myst\\data\\xitalian\\sound.m4b", "old sound");
    root.MakeFile(L"myst\\data\\italian\\data.m4b", "old data");
    view.ticked = {0, 1, 0, 1, 1, 0};
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_EQ(messages.Titles(), std::vector<std::wstring>{L"[msg_error_twofolders/t]"});
    EXPECT_EQ(messages.shown[0].text, L"[msg_error_twofolders/s1] \"" + myst + L"\\data\\italian\"\r\n\"" + myst +
                                          L"\\data\\xitalian\"\r\n\r\n[msg_error_twofolders/s2]");
    EXPECT_EQ(Entries(L"xitalian"), std::vector<std::wstring>{L"sound.m4b"});
    EXPECT_EQ(Entries(L"italian"), std::vector<std::wstring>{L"data.m4b"});
}

TEST(LanguagePlan, ListsInIndexOrderAndTheSpaceTheyNeed) {
    struct Case { LanguageFlags ticked, installed; const wchar_t* install; const wchar_t* remove; int space; };
    const Case cases[] = {
        {{1, 0, 0, 1, 0, 1}, {0, 1, 0, 0, 0, 0}, L"035", L"1", 1040},
        {{1, 1, 1, 0, 0, 0}, {0, 1, 1, 1, 0, 0}, L"0", L"3", 0},
        {{1, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, L"01", L"2", 520},
        {{0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0}, L"", L"02", -1040},
        {{0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, L"", L"", 0},
    };
    for (const Case& c : cases) {
        const LanguagePlan plan = PlanLanguageChanges(c.ticked, c.installed);
        EXPECT_EQ(plan.installList, c.install);
        EXPECT_EQ(plan.removeList, c.remove);
        EXPECT_EQ(plan.spaceNeeded, c.space);
    }
}

TEST_F(InstallerTest, FreeMegabytesAreTotalFreeBytesToTheNearestWholeOne) {
    struct Case { std::optional<std::uint64_t> bytes; std::int32_t expected; };
    const Case cases[] = {
        {0, 0},           {kMiB * 3 / 2, 2},  // 1.5 to the even 2
        {kMiB * 5 / 2, 2},                    // 2.5 to the even 2
        {kMiB * 5 / 2 + 1, 3},
        {std::nullopt, 0},                    // a failed query
        {std::uint64_t{1} << 60, 2147483647}, // more than the number can hold
    };
    for (const Case& c : cases) {
        disk.freeBytes = c.bytes;
        EXPECT_EQ(GetFreeMegabytes(L"q"), c.expected);
    }
    EXPECT_EQ(disk.asked.front(), L"q:\\");
}

TEST_F(InstallerTest, TellsARunningGameByTheFileItsPathNames) {
    const std::wstring exe = myst + L"\\bin\\myst4.exe";
    const std::wstring otherSpelling = L"C:/MYST~1//BIN/MYST4.EXE";
    processes.game = {exe, otherSpelling};
    struct Case { RunningProcess process; bool running; };
    const Case cases[] = {
        {{L"myst4.exe", L""}, false},                  // a bare name alone is not enough
        {{L"myst4.exe", otherSpelling}, true},         // the process's own path, however spelled
        {{L"myst4.exe", exe + L".old"}, false},
        {{otherSpelling, L""}, true},                  // a list that carries full paths
        {{L"myst4.exe", L"c:\\other\\bin\\myst4.exe"}, false},
    };
    for (const Case& c : cases) {
        processes.processes = std::vector<RunningProcess>{{L"explorer.exe", L"C:\\windows\\explorer.exe"}, c.process};
        processes.asked.clear();
        EXPECT_EQ(IsMystRunning(), c.running) << std::string(c.process.imagePath.begin(), c.process.imagePath.end());
        // Always against the game's executable; an empty image path is not asked about.
        EXPECT_EQ(std::set<std::wstring>(processes.asked.begin(), processes.asked.end()), std::set<std::wstring>{exe});
    }
    processes.processes.reset();  // no snapshot
    EXPECT_FALSE(IsMystRunning());
}

TEST_F(InstallerTest, PlanningRefusesWhileTheGameRunsBeforeLookingAtTheTicks) {
    MakeLanguage(L"xgerman");
    DetectInstalledLanguages();
    view.ticked = {0, 0, 0, 0, 0, 0};  // German unticked
    processes.processes = std::vector<RunningProcess>{{L"myst4.exe", myst + L"\\BIN\\Myst4.exe"}};
    processes.game = {myst + L"\\BIN\\Myst4.exe", myst + L"\\bin\\myst4.exe"};
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::RefusedGameRunning);
    EXPECT_TRUE(root.Exists(L"myst\\data\\xgerman\\data.m4b"));
    EXPECT_TRUE(disk.asked.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, L"[msg_error_mystrunning/s]");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(view.statuses, std::vector<std::wstring>{L"[config_status_calctasks]"});
}

TEST_F(InstallerTest, PlanningWarnsOfTooLittleSpaceAndChangesNothing) {
    MakeLanguage(L"xgerman");
    DetectInstalledLanguages();
    view.ticked = {0, 1, 1, 0, 0, 0};  // two added, one removed: 520 needed
    struct Case { std::optional<std::uint64_t> bytes; PlanningOutcome outcome; const wchar_t* shortfall; };
    const Case cases[] = {
        {std::uint64_t{519} * kMiB, PlanningOutcome::LowDiskSpace, L"1"},
        {std::nullopt, PlanningOutcome::LowDiskSpace, L"520"},
    };
    for (const Case& c : cases) {
        disk.freeBytes = c.bytes;
        messages.shown.clear();
        EXPECT_EQ(ApplyLanguageSelection(view), c.outcome);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  std::wstring(L"[msg_info_lowdiskspace/s1] ") + c.shortfall + L" [msg_info_lowdiskspace/s2]");
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(root.Exists(L"myst\\data\\xgerman\\sound.m4b"));
    }
    EXPECT_EQ(disk.asked.back(), myst.substr(0, 1) + L":\\");
}

TEST_F(InstallerTest, OnlyUntickingProceedsWithNoFreeSpaceAtAll) {
    for (const std::optional<std::uint64_t> bytes : {std::optional<std::uint64_t>{0}, std::optional<std::uint64_t>{}}) {
        MakeLanguage(L"xgerman");
        MakeLanguage(L"english");
        DetectInstalledLanguages();
        view.ticked = {0, 1, 0, 0, 0, 0};  // German unticked: 520 megabytes fewer
        disk.freeBytes = bytes;            // none free, or a failed query
        EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(root.Exists(L"myst\\data\\xgerman"));
        EXPECT_EQ(State().InstalledLanguages, (LanguageFlags{0, 1, 0, 0, 0, 0}));
    }
}

TEST_F(InstallerTest, PlanningRemovesThenAddsAndDetectsAgain) {
    MakeLanguage(L"xgerman");
    MakeLanguage(L"english");
    root.MakeFile(L"myst\\data\\xfrench\\sound.m4b", "half");  // one file: not installed
    DetectInstalledLanguages();
    InsertDisc(L'e', 1);
    InsertDisc(L'e', 2);
    view.ticked = {0, 1, 1, 0, 0, 1};
    disk.freeBytes = std::uint64_t{520} * kMiB;  // exactly what is needed
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(root.Exists(L"myst\\data\\xgerman"));
    EXPECT_TRUE(Added(L"french") && Added(L"dutch"));
    EXPECT_EQ(State().InstalledLanguages, (LanguageFlags{0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(view.statuses[0], L"[config_status_calctasks]");
    EXPECT_EQ(view.statuses[1], L"[config_status_uninstall]");
    EXPECT_EQ(view.statuses[2], L"[config_status_searchfor] Myst 4 (DVD 1) ...");

    // Ticks unchanged: nothing to do, no message.
    view.statuses.clear();
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_EQ(view.statuses, std::vector<std::wstring>{L"[config_status_calctasks]"});
    EXPECT_TRUE(messages.shown.empty());

    // The plan rests on a fresh look, not on what the window saw when it opened: a file lost
    // behind the program's back makes its ticked language one to add again.
    view.statuses.clear();
    std::filesystem::remove(host::ToHostPath(myst + L"\\data\\xdutch\\data.m4b"));
    EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
    EXPECT_EQ(view.statuses[1], L"[config_status_searchfor] Myst 4 (DVD 1) ...");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(State().InstalledLanguages, (LanguageFlags{0, 1, 1, 0, 0, 1}));
}

}  // namespace
}  // namespace pellarine
