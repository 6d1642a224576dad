/*
 * Runs journal extraction against real temporary folders, with message boxes recorded instead of
 * shown. One fixture drives RunExtractCommand, which checks the request before it extracts; the
 * other calls ExtractJournal directly to see its status lines and the message for each outcome.
 * Both replace the message services and the language table in SetUp, so texts come back as their
 * keys and can be compared literally. Savegames are built byte by byte, whole or cut off, and the
 * tests then look at the result, the recorded messages and the files left in the target folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/LanguageFile.h"
#include "core/ExtractCommand.h"
#include "host/HostFileSystem.h"
#include "host/HostServices.h"
#include "support/KeyEchoLanguage.h"
#include "support/SavegameBuilder.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

using testing::TestFolder;

// Patterns already parsed, as ExtractJournal takes them. The extension is part of the text here,
// whereas an ExtractRequest leaves it out and the command adds it: image<3> there gives
// image001.jpg.
JournalPatterns DefaultPatterns() {
    return {ParseFileNamePattern(L"image<3>.jpg").pattern, ParseFileNamePattern(L"page<3>.txt").pattern};
}

class ExtractCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder belongs to the installed services; the fixture only borrows it, so SetUp
        // must run before any test reads messages_.
        messages_ = &host::InstallHostServices().messages;
        testing::UseKeyEchoLanguage(testing::kBareKeys);
        // Page one has a picture, page two has none; the expected file lists below rest on this
        // difference.
        in_.MakeFile(L"game.m4s", SavegameBuilder().Page(u"one", "jpg").Page(u"two", std::nullopt).End().bytes());
        in_.MakeFile(L"other.bin", "ubi/b0-L");
    }
    // The language table outlives a test, so it is emptied here to keep the echoed keys out of
    // tests that run later.
    void TearDown() override { UseLanguageTable({}); }
    // A request that passes every check; tests change one field of it, so that a different outcome
    // can be put down to that field.
    ExtractRequest Valid() const {
        return {in_ / L"game.m4s", out_.path(), L"image<3>", L"page<3>"};
    }
    std::vector<std::wstring> ShownTexts() const {
        std::vector<std::wstring> texts;
        for (const auto& box : messages_->shown) texts.push_back(box.text);
        return texts;
    }
    // Input and output are kept apart so that listing out_ shows just what a run wrote.
    TestFolder in_, out_;
    host::RecordingMessageBoxes* messages_ = nullptr;
};

TEST_F(ExtractCommandTest, ReportsOnlyTheFirstFailingCheckAndWritesNothing) {
    struct Case {
        const char* what;
        ExtractRequest request;
        std::wstring text, title;
    };
    const std::wstring game = in_ / L"game.m4s";
    const std::wstring missingFolder = out_ / L"missing";
    // The rows show the order of the checks: savegame, target folder, image pattern, text pattern.
    // Where two inputs are wrong, as in the rows with both paths empty or both patterns wrong,
    // only the s1 text of the earlier one may appear.
    const Case cases[] = {
        {"both paths empty", {L"", L"", L"image<3>", L"page<3>"}, L"msg_error_invalidpath/s1", L"msg_error_invalidpath/t"},
        {"savegame is a folder", {in_.path(), out_.path(), L"image<3>", L"page<3>"}, L"msg_error_invalidpath/s1",
         L"msg_error_invalidpath/t"},
        {"no such savegame", {game + L"x", out_.path(), L"image<3>", L"page<3>"}, L"msg_error_invalidpath/s1",
         L"msg_error_invalidpath/t"},
        {"target folder empty", {game, L"", L"image<3>", L"page<3>"}, L"msg_error_invalidpath/s2", L"msg_error_invalidpath/t"},
        {"no such target folder", {game, missingFolder, L"image<3>", L"page<3>"}, L"msg_error_invalidpath/s2",
         L"msg_error_invalidpath/t"},
        {"both patterns wrong", {game, out_.path(), L"image", L"page"}, L"msg_error_missingplaceholder/s1",
         L"msg_error_missingplaceholder/t"},
        {"text pattern wrong", {game, out_.path(), L"image<3>", L"page<-1>"}, L"msg_error_undefinedvalue/s2",
         L"msg_error_undefinedvalue/t"},
        {"extension checked with the pattern", {game, out_.path(), L"image<3>", L"page<3>:"}, L"msg_error_invalidchar/s2",
         L"msg_error_invalidchar/t"},
    };
    for (const Case& c : cases) {
        // The recorder keeps adding to its list, so each row starts from an empty one.
        messages_->shown.clear();
        const ExtractCommandOutcome outcome = RunExtractCommand(c.request, nullptr);
        EXPECT_EQ(outcome.result, ExtractCommandResult::InvalidInput) << c.what;
        EXPECT_EQ(ShownTexts(), std::vector<std::wstring>{c.text}) << c.what;
        // The comparison above does not stop the test on failure, so this guards the indexing when
        // no message came.
        if (!messages_->shown.empty()) {
            EXPECT_EQ(messages_->shown[0].title, c.title) << c.what;
            EXPECT_EQ(messages_->shown[0].icon, MessageIcon::Warning) << c.what;
        }
        EXPECT_TRUE(out_.FileNames().empty()) << c.what;
    }
}

TEST_F(ExtractCommandTest, ExtractsWithTheDefaultPatterns) {
    const ExtractCommandOutcome outcome = RunExtractCommand(Valid(), nullptr);
    EXPECT_EQ(outcome.result, ExtractCommandResult::Extracted);
    EXPECT_EQ(outcome.pages, 2);
    // <3> pads the page number to three digits. There is no image002.jpg because the second page
    // has no picture.
    EXPECT_EQ(out_.FileNames(), (std::vector<std::string>{"image001.jpg", "page001.txt", "page002.txt"}));
    EXPECT_EQ(ShownTexts(), std::vector<std::wstring>{L"msg_info_extractdone/s1 2 msg_info_extractdone/s2"});
}

// What the journal book is made of: the pages the reading saw, and how the reading ended.
TEST_F(ExtractCommandTest, HandsThePagesAndHowTheReadingEndedToItsCaller) {
    std::vector<JournalPage> pages;
    const JournalPageObserver observe = [&](const JournalPage& page) { pages.push_back(page); };
    ExtractRequest request = Valid();
    request.imagePattern = L"pic<2>";
    ExtractCommandOutcome outcome = RunExtractCommand(request, nullptr, observe);
    EXPECT_EQ(outcome.journal, JournalResult::Extracted);
    // The observer gets the picture's file name as the pattern makes it, so pic<2> gives
    // pic01.jpg; a page without a picture carries no name.
    EXPECT_EQ(pages, (std::vector<JournalPage>{{1, u"one", L"pic01.jpg"}, {2, u"two", std::nullopt}}));

    pages.clear();
    // The file stops after a lone number instead of being closed by End(), so reading fails only
    // after two whole pages, and both must still have reached the observer.
    in_.MakeFile(L"cut.m4s", SavegameBuilder().Page(u"one", "jpg").Page(u"two", "jpg").Int32(99).bytes());
    request.savegamePath = in_ / L"cut.m4s";
    outcome = RunExtractCommand(request, nullptr, observe);
    EXPECT_EQ(outcome.result, ExtractCommandResult::Failed);
    EXPECT_EQ(outcome.journal, JournalResult::DamagedSavegame);
    EXPECT_EQ(pages.size(), 2u);

    // The empty folder is refused before the savegame is read, so there is no journal result at
    // all, which differs from a reading that failed.
    request.extractDir = L"";
    EXPECT_EQ(RunExtractCommand(request, nullptr, observe).journal, std::nullopt) << "stopped by a check";
}

// A savegame that a page file would overwrite is refused before anything is written, however the
// two paths reach the one file; a name the extraction does not write is no clash.
TEST_F(ExtractCommandTest, RefusesPageFilesThatWouldOverwriteTheSavegame) {
    namespace fs = std::filesystem;
    // Kept to make the copies and to compare with afterwards: the savegame must come through
    // unchanged in every row.
    const std::string savegame = in_.ReadFile(L"game.m4s");
    struct Case {
        const char* what;
        const char* name;       // the savegame's name in the target folder
        bool hardLink;          // a second name of the savegame kept in the input folder
        const wchar_t* folder;  // how the target folder is spelled after the folder's path
        bool refused;
    };
    const Case cases[] = {
        {"named as the first text page", "page001.txt", false, L"", true},
        {"named as the first picture", "image001.jpg", false, L"", true},
        {"a second name of the savegame", "page002.txt", true, L"", true},
        {"the folder spelled otherwise", "page002.txt", false, L"\\.", true},
        {"a picture the journal does not have", "image002.jpg", false, L"", false},
    };
    for (const Case& c : cases) {
        // Leftovers from the previous row would upset the exact file list expected below.
        for (const auto& entry : fs::directory_iterator(host::ToHostPath(out_.path()))) fs::remove(entry.path());
        const std::wstring name = testing::Wide(c.name);
        std::wstring opened = out_ / name;
        // A hard link gives one file two names in different folders, so comparing paths would not
        // reveal the clash: the run opens linked.m4s while page002.txt in the target is the same
        // file.
        if (c.hardLink) {
            in_.MakeFile(L"linked.m4s", savegame);
            fs::create_hard_link(host::ToHostPath(in_ / L"linked.m4s"), host::ToHostPath(out_ / name));
            opened = in_ / L"linked.m4s";
        } else {
            out_.MakeFile(name, savegame);
        }
        messages_->shown.clear();
        ExtractRequest request = Valid();
        request.savegamePath = opened;
        // The suffix \. still leads to the same folder but spells it differently from the
        // savegame's path, so plain text comparison would miss the match.
        request.extractDir = out_.path() + c.folder;
        const ExtractCommandOutcome outcome = RunExtractCommand(request, nullptr);
        EXPECT_EQ(out_.ReadFile(name), savegame) << c.what;
        ASSERT_EQ(messages_->shown.size(), 1u) << c.what;
        // Only page one has a picture, so image002.jpg is never written and the run goes through;
        // its single message is then not the refusal, and the checks below do not apply.
        if (!c.refused) {
            EXPECT_EQ(outcome.result, ExtractCommandResult::Extracted) << c.what;
            continue;
        }
        EXPECT_EQ(outcome.result, ExtractCommandResult::InvalidInput) << c.what;
        EXPECT_EQ(out_.FileNames(), std::vector<std::string>{c.name}) << c.what << ": nothing written";
        EXPECT_EQ(messages_->shown[0].title, L"msg_error_savegameoverwrite/t") << c.what;
        EXPECT_EQ(messages_->shown[0].icon, MessageIcon::Warning) << c.what;
        EXPECT_NE(messages_->shown[0].text.find(L"msg_error_savegameoverwrite/s\r\n\r\n" + out_.path()), std::wstring::npos)
            << c.what;
        // Removing a file that does not exist is no error here, so rows without a link can run
        // this too.
        fs::remove(host::ToHostPath(in_ / L"linked.m4s"));
    }
}

TEST_F(ExtractCommandTest, SortsOutcomesIntoInvalidInputAndFailures) {
    ExtractRequest notASavegame = Valid();
    // The file exists and passes the path check; its content is what gets it refused. That counts
    // as invalid input, while a savegame damaged partway counts as a failure.
    notASavegame.savegamePath = in_ / L"other.bin";
    EXPECT_EQ(RunExtractCommand(notASavegame, nullptr).result, ExtractCommandResult::InvalidInput);

    // A wildcard passes the listing check but names no file that can be opened.
    ExtractRequest wildcard = Valid();
    wildcard.savegamePath = in_ / L"g*.m4s";
    EXPECT_EQ(RunExtractCommand(wildcard, nullptr).result, ExtractCommandResult::Failed);

    // A target "folder" that is a file passes the listing check; writing into it fails.
    ExtractRequest fileAsFolder = Valid();
    fileAsFolder.extractDir = in_ / L"other.bin";
    // The two runs above left their own messages; without this the count of one below would not
    // hold.
    messages_->shown.clear();
    EXPECT_EQ(RunExtractCommand(fileAsFolder, nullptr).result, ExtractCommandResult::Failed);
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].title, L"msg_error_writepagefile/t");
}

// ExtractJournal on the installed services: the status line, the pump and the message of each outcome.
class ExtractJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        messages_ = &host::InstallHostServices().messages;
        testing::UseKeyEchoLanguage(testing::kBareKeys);
    }
    void TearDown() override { UseLanguageTable({}); }
    // Each call overwrites game.m4s, but statuses_ keeps growing, so a test that compares the
    // status lines should extract once.
    JournalOutcome Extract(const std::string& savegame) {
        in_.MakeFile(L"game.m4s", savegame);
        return ExtractJournal((in_ / L"game.m4s"), out_.path(), DefaultPatterns(),
                              [&](const std::wstring& status) { statuses_.push_back(status); });
    }
    TestFolder in_, out_;
    host::RecordingMessageBoxes* messages_ = nullptr;
    std::vector<std::wstring> statuses_;
};

TEST_F(ExtractJournalTest, ShowsTheDoneMessageWithThePageCount) {
    const JournalOutcome outcome = Extract(SavegameBuilder().Page(u"a", "b").Page(u"c", std::nullopt).End().bytes());
    EXPECT_EQ(outcome.pages, 2);
    // One line for the search, then the count before the first page and after each page: two pages
    // give 0, 1 and 2.
    EXPECT_EQ(statuses_, (std::vector<std::wstring>{L"extract_status_search", L"0 extract_status_extract",
                                                    L"1 extract_status_extract", L"2 extract_status_extract"}));
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].text, L"msg_info_extractdone/s1 2 msg_info_extractdone/s2");
    EXPECT_EQ(messages_->shown[0].title, L"msg_info_extractdone/t");
    EXPECT_EQ(messages_->shown[0].icon, MessageIcon::Information);
}

TEST_F(ExtractJournalTest, ShowsEachFailureAsOneErrorMessage) {
    struct Case { std::string savegame; std::wstring textStart, title; };
    // Both damaged savegames name 1 as the number in their message, though the third row had
    // already saved the text of page two. The ending tells them apart: s2 when the damage comes
    // before that text, s3 when it lies in the picture after it.
    const Case cases[] = {
        {"ubi/b0-L", L"msg_error_invaliddata/s", L"msg_error_invaliddata/t"},
        {SavegameBuilder().Page(u"a", "b").Int32(1000).bytes(), L"msg_error_damagedsavegame/s1 1 msg_error_damagedsavegame/s2",
         L"msg_error_damagedsavegame/t"},
        // The damage lies in the second page's picture, after its text was saved whole.
        {SavegameBuilder().Page(u"a", "b").Int32(1).Text(u"c").Byte(1).Int32(1000).bytes(),
         L"msg_error_damagedsavegame/s1 1 msg_error_damagedsavegame/s3", L"msg_error_damagedsavegame/t"},
    };
    for (const Case& c : cases) {
        messages_->shown.clear();
        Extract(c.savegame);
        ASSERT_EQ(messages_->shown.size(), 1u);
        // Only the start is compared, so whatever the message adds after it does not matter to
        // this test.
        EXPECT_EQ(messages_->shown[0].text.substr(0, c.textStart.size()), c.textStart);
        EXPECT_EQ(messages_->shown[0].title, c.title);
        EXPECT_EQ(messages_->shown[0].icon, MessageIcon::Error);
    }

    messages_->shown.clear();
    // RunExtractCommand would turn a missing savegame away as an invalid path. Called directly,
    // ExtractJournal gets as far as opening it and reports that it cannot be read; the null status
    // callback is accepted.
    const std::wstring missing = in_ / L"missing.m4s";
    const JournalOutcome outcome = ExtractJournal(missing, out_.path(), DefaultPatterns(), nullptr);
    EXPECT_EQ(outcome.result, JournalResult::CannotReadSavegame);
    ASSERT_EQ(messages_->shown.size(), 1u);
    // 34 is the 24 characters of the key, 4 for the two line breaks and the first 6 of the path,
    // enough to show that the path follows the text.
    EXPECT_EQ(messages_->shown[0].text.substr(0, 34), L"msg_error_readsavegame/s\r\n\r\n" + missing.substr(0, 6));
    EXPECT_EQ(messages_->shown[0].title, L"msg_error_readsavegame/t");
}

}  // namespace
}  // namespace pellarine
