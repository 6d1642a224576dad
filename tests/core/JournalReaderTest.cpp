/*
 * Checks how ReadJournal finds the journal in a savegame, splits it into page files and reports
 * trouble. The usual path builds a savegame with SavegameBuilder, sends it through ReadFromMemory
 * into a fresh TestFolder, then compares the outcome, the files and, on request, the pages the
 * observer saw. Tests that need a faulty input or output call ReadJournal directly with
 * FailingFile or FailingPageFiles. Many offsets rest on one fact: with every length field 0 the
 * journal starts at 18614.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/CodePage.h"
#include "core/JournalReader.h"
#include "host/HostFileSystem.h"
#include "support/MemoryFile.h"
#include "support/ForwardingFileSystem.h"
#include "support/SavegameBuilder.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

using testing::TestFolder;
using testing::Wide;

// The number in angle brackets is the width the page number is padded to: page 1 becomes
// image001.jpg and page001.txt. The picture pattern comes first.
JournalPatterns DefaultPatterns() {
    return {ParseFileNamePattern(L"image<3>.jpg").pattern, ParseFileNamePattern(L"page<3>.txt").pattern};
}

struct Reading {
    JournalOutcome outcome;
    std::vector<std::int32_t> progress;
    std::vector<JournalPage> observed;  // with Observing::Pages
};

enum class Observing { None, Pages };

// Reads a savegame held in memory into `folder` with the host file system and Windows-1252.
Reading ReadFromMemory(const std::string& savegame, const std::wstring& folder,
                       const JournalPatterns& patterns = DefaultPatterns(), Observing observing = Observing::None) {
    host::HostFileSystem files;
    Reading reading;
    const ReopenSavegame reopen = [&] { return std::make_unique<MemoryFile>(savegame); };
    // Stays empty unless pages are wanted, so the other tests run the reader without an observer.
    // The lambdas refer to the local reading and may be called only while ReadJournal runs.
    JournalPageObserver observer;
    if (observing == Observing::Pages) observer = [&](const JournalPage& page) { reading.observed.push_back(page); };
    reading.outcome = ReadJournal(std::make_unique<MemoryFile>(savegame), reopen, folder, patterns, files,
                                  Windows1252(), [&](std::int32_t done) { reading.progress.push_back(done); },
                                  observer);
    return reading;
}

// 131 shares no factor with the prime 251, so the pattern repeats only after 251 bytes; seed 1
// starts 17, 148, 28. A lost piece of 1 MiB would shift the rest by 149 places, which a comparison
// shows.
std::string Picture(std::size_t size, unsigned seed = 1) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 17) % 251);
    return bytes;
}

TEST(JournalReader, RefusesAnythingButTheExactMagicAndVersionThree) {
    struct Case { std::string magic; std::int32_t version; };
    // The near misses differ by the case of one letter, a version one away from 3 or a magic one
    // character short, so neither a case-blind comparison nor a minimum version would pass.
    const Case cases[] = {{"ubi/b0-L", 3}, {"Ubi/b0-l", 3}, {"ubi/b0-l", 2}, {"ubi/b0-l", 4},
                          {"ubi/b0-", 3},  {"", 0}};
    for (const Case& c : cases) {
        TestFolder out;
        SavegameHeader header;
        header.magic = c.magic;
        header.version = c.version;
        const Reading r = ReadFromMemory(SavegameBuilder(header).Page(u"Hi", "pic").End().bytes(), out.path());
        EXPECT_EQ(r.outcome.result, JournalResult::NotASavegame) << c.magic << " " << c.version;
        EXPECT_TRUE(out.FileNames().empty());
    }
    // Files too short to hold the magic's eight characters count as a wrong magic, not as damage.
    TestFolder out;
    EXPECT_EQ(ReadFromMemory("ubi/b0", out.path()).outcome.result, JournalResult::NotASavegame);
    EXPECT_EQ(ReadFromMemory("", out.path()).outcome.result, JournalResult::NotASavegame);
}

TEST(JournalReader, FollowsTheChainOfLengthFieldsToTheJournal) {
    // The lengths count in different units: the second sum is 18614 + 2 * 10 + 100 + 7 + 50 + 12 *
    // 3 = 18827.
    EXPECT_EQ(JournalOffset({0, 0, 0, 0, 0}), 18614);
    EXPECT_EQ(JournalOffset({10, 100, 7, 50, 3}), 18827);
    const std::array<std::int32_t, 5> chains[] = {
        {0, 0, 0, 0, 0}, {10, 100, 7, 50, 3}, {1, 1, 1, 1, 1}, {300, 70000, 0, 65536, 2000}};
    for (const auto& lengths : chains) {
        TestFolder out;
        SavegameHeader header;
        header.lengths = lengths;
        const std::string savegame = SavegameBuilder(header).Page(u"first", std::nullopt).End().bytes();
        // Makes sure the builder's layout agrees with JournalOffset before the reader is judged: 4
        // bytes of text length, 10 for five UTF-16 units, a picture flag and a trailer byte, then
        // 6 bytes of closing entry.
        ASSERT_EQ(static_cast<std::int64_t>(savegame.size()), JournalOffset(lengths) + 4 + 10 + 2 + 6);
        const Reading r = ReadFromMemory(savegame, out.path());
        EXPECT_EQ(r.outcome.result, JournalResult::Extracted);
        EXPECT_EQ(r.outcome.pages, 1);
        EXPECT_EQ(out.ReadFile(L"page001.txt"), "first");
    }
}

// A length field may send the reader backwards; it then reads at the position the field gives,
// near (inside what it has read ahead) or far (opening the savegame again).
TEST(JournalReader, ReadsAtTheGivenPositionWhenAFieldPointsBackwards) {
    struct Case { std::int32_t a, b; };
    // The first case puts the second field at 48 - 20 = 28 instead of 48, and the journal at
    // 18594. The second puts it at 200048, from where -200000 leads back to 4720.
    const Case cases[] = {{-10, 0}, {100000, -200000}};
    for (const Case& c : cases) {
        const std::int64_t o1 = 48 + 2 * std::int64_t{c.a};
        const std::int64_t o2 = o1 + c.b + 4672, o3 = o2 + 45, o4 = o3 + 13845, journal = o4 + 4;
        // The filler is not zero, so a field read at a wrong place gives a huge length instead of
        // a harmless 0. The string must also cover the field at o1, which in the second case lies
        // far beyond the journal.
        std::string savegame(static_cast<std::size_t>(std::max(journal, o1 + 4)), '\x5A');
        const auto put = [&](std::int64_t at, std::int32_t value) {
            for (int i = 0; i < 4; ++i) savegame[at + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
        };
        std::memcpy(savegame.data(), "ubi/b0-l", 8);
        put(8, 3);
        put(12, c.a);
        put(o1, c.b);
        put(o2, 0);
        put(o3, 0);
        put(o4, 0);
        const std::string entries = SavegameBuilder().Int32(2).Text(u"ok").Byte(0).Byte(0).End().bytes().substr(JournalOffset({}));
        // In the first case the journal starts exactly at the end of the string, so this appends;
        // in the second it overwrites filler.
        savegame.replace(static_cast<std::size_t>(journal), entries.size(), entries);
        TestFolder out;
        const Reading r = ReadFromMemory(savegame, out.path());
        EXPECT_EQ(r.outcome.result, JournalResult::Extracted) << c.a;
        EXPECT_EQ(r.outcome.pages, 1) << c.a;
        EXPECT_EQ(out.ReadFile(L"page001.txt"), "ok");
    }
}

TEST(JournalReader, WritesEachPageTextBeforeItsPictureAndCountsThePages) {
    TestFolder out;
    const std::string picture = "\xFF\xD8\x00\n\xD9";
    const std::string savegame = SavegameBuilder()
                                     .Page(u"Hi\nthere", picture)
                                     .Page(u"text only", std::nullopt)
                                     .End()
                                     .Page(u"after the end", "never read")
                                     .bytes();
    const Reading r = ReadFromMemory(savegame, out.path());
    EXPECT_EQ(r.outcome.result, JournalResult::Extracted);
    // An entry with neither text nor picture ends the journal, even if more bytes follow.
    EXPECT_EQ(r.outcome.pages, 2);
    EXPECT_EQ(out.FileNames(), (std::vector<std::string>{"image001.jpg", "page001.txt", "page002.txt"}));
    EXPECT_EQ(out.ReadFile(L"page001.txt"), "Hi\r\nthere");
    EXPECT_EQ(out.ReadFile(L"image001.jpg"), picture);
    EXPECT_EQ(out.ReadFile(L"page002.txt"), "text only");
    // Progress starts with -1, then gives the pages done, from 0 upwards.
    EXPECT_EQ(r.progress, (std::vector<std::int32_t>{-1, 0, 1, 2}));
}

// The journal book's view of the pages: each page's text as the savegame holds it (no CR added,
// nothing lost to the code page) and the name its picture file got; only pages with picture bytes
// name a picture.
TEST(JournalReader, HandsEachWrittenPageToTheObserver) {
    TestFolder out;
    const std::u16string first = u"Hi\nthere \u0416 \U0001F600 <&>";
    const std::string savegame = SavegameBuilder()
                                     .Page(first, "jpg1")
                                     .Page(std::nullopt, "jpg2")
                                     .Page(u"a\r\nb", std::nullopt)
                                     .Page(u"empty picture", "")
                                     .End()
                                     .bytes();
    const JournalPatterns patterns{ParseFileNamePattern(L"pic<2>.jpg").pattern, ParseFileNamePattern(L"<>.txt").pattern};
    const Reading r = ReadFromMemory(savegame, out.path(), patterns, Observing::Pages);
    EXPECT_EQ(r.outcome.pages, 4);
    // Page 4 had a picture of length 0: pic04.jpg is on disk, yet the observer gets no name for
    // it. Page 2 had no text, so there is no 2.txt.
    const std::vector<JournalPage> expected = {
        {1, first, L"pic01.jpg"}, {2, std::nullopt, L"pic02.jpg"}, {3, u"a\r\nb", std::nullopt},
        {4, u"empty picture", std::nullopt}};
    EXPECT_EQ(r.observed, expected);
    EXPECT_EQ(out.FileNames(),
              (std::vector<std::string>{"1.txt", "3.txt", "4.txt", "pic01.jpg", "pic02.jpg", "pic04.jpg"}));
}

// An entry is a text length in UTF-16 units, the text, a flag byte, a picture length and picture
// if the flag is 1, and a trailer byte. Cases spelled out with Int32 and Byte give one of these
// fields an odd value.
TEST(JournalReader, HandlesEntriesAsTheirFieldsSay) {
    struct Case {
        const char* what;
        SavegameBuilder journal;
        std::int32_t pages;
        // Must be listed in alphabetical order, because the names are compared with
        // out.FileNames() as a sequence.
        std::vector<std::pair<std::string, std::string>> files;  // name, content
    };
    const std::string pic = Picture(300);
    // The last case shows that a line feed gains a carriage return whatever stands before it, so
    // "\r\n" becomes "\r\r\n", while a lone carriage return stays as it is.
    Case cases[] = {
        {"empty first entry", SavegameBuilder().End(), 0, {}},
        {"picture without text; numbers still advance",
         SavegameBuilder().Page(std::nullopt, pic).Page(u"two", std::nullopt).End(), 2,
         {{"image001.jpg", pic}, {"page002.txt", "two"}}},
        {"flag 2 reads no length; the next byte is the trailer",
         SavegameBuilder().Int32(1).Text(u"a").Byte(2).Byte(1).Page(u"b", std::nullopt).End(), 2,
         {{"page001.txt", "a"}, {"page002.txt", "b"}}},
        {"negative text length reads no text",
         SavegameBuilder().Int32(-5).Byte(1).Int32(3).Bytes("xyz").Byte(0).End(), 1, {{"image001.jpg", "xyz"}}},
        {"empty picture without text: written, ends the journal, not counted",
         SavegameBuilder().Page(u"one", std::nullopt).Page(std::nullopt, "").Page(u"three", std::nullopt), 1,
         {{"image002.jpg", ""}, {"page001.txt", "one"}}},
        {"empty picture with text counts",
         SavegameBuilder().Page(u"one", "").End(), 1, {{"image001.jpg", ""}, {"page001.txt", "one"}}},
        {"cut between two entries", SavegameBuilder().Page(u"one", pic).Page(u"two", "2"), 2,
         {{"image001.jpg", pic}, {"image002.jpg", "2"}, {"page001.txt", "one"}, {"page002.txt", "two"}}},
        {"a carriage return before a line feed stays",
         SavegameBuilder().Page(u"a\r\nb\n\nc\r", std::nullopt).End(), 1, {{"page001.txt", "a\r\r\nb\r\n\r\nc\r"}}},
    };
    for (Case& c : cases) {
        TestFolder out;
        const Reading r = ReadFromMemory(c.journal.bytes(), out.path());
        EXPECT_EQ(r.outcome.result, JournalResult::Extracted) << c.what;
        EXPECT_EQ(r.outcome.pages, c.pages) << c.what;
        std::vector<std::string> names;
        for (const auto& [name, content] : c.files) {
            names.push_back(name);
            EXPECT_EQ(out.ReadFile(Wide(name)), content) << c.what << ": " << name;
        }
        EXPECT_EQ(out.FileNames(), names) << c.what;
    }
}

TEST(JournalReader, ConvertsPageTextsToTheCodePage) {
    TestFolder out;
    // The euro sign and the dash move to 0x80 and 0x97, the accented letters keep the values 0xFC
    // and 0xE9, and the Cyrillic letter has no place in the code page.
    const std::u16string text = u"\u20AC 5 \u2014 M\u00FCnze, \u0416, \u00E9t\u00E9 \U0001F600!";
    ReadFromMemory(SavegameBuilder().Page(text, std::nullopt).End().bytes(), out.path());
    // A character the code page lacks is one "?"; the Windows build holds it as two UTF-16 units.
    const std::string smiley = sizeof(wchar_t) == 2 ? "??" : "?";
    EXPECT_EQ(out.ReadFile(L"page001.txt"), "\x80 5 \x97 M\xFCnze, ?, \xE9t\xE9 " + smiley + "!");
}

// Texts and pictures pass through in pieces of 1 MiB; nothing is lost or doubled at the seams,
// and a surrogate pair split by a seam stays one character.
TEST(JournalReader, StreamsLargePagesWhole) {
    // These units take 2 MiB, so the text comes in two pieces. Unit 524,287 fills the last two
    // bytes of the first piece and unit 524,288 opens the second, so the halves of the pair arrive
    // separately.
    std::u16string text(1 << 20, u'a');
    text[(1 << 19) - 1] = 0xD83D;  // a pair across the first seam (byte 1,048,576)
    text[1 << 19] = 0xDE00;
    text[(1 << 19) + 7] = u'\n';
    const std::string picture = Picture((3 << 20) + 17, 5);
    TestFolder out;
    const Reading r = ReadFromMemory(SavegameBuilder().Page(text, picture).End().bytes(), out.path(),
                                     DefaultPatterns(), Observing::Pages);
    ASSERT_EQ(r.outcome.result, JournalResult::Extracted);
    ASSERT_EQ(r.observed.size(), 1u);
    EXPECT_TRUE(r.observed[0].text == text) << "the observer gets the text whole";
    // After the pair come six letters, units 524,289 to 524,294, then the line break at 524,295
    // and 1,048,576 - 524,288 - 8 = 524,280 letters.
    std::string expected((1 << 19) - 1, 'a');
    expected += sizeof(wchar_t) == 2 ? "??" : "?";
    expected += "aaaaaa\r\n";
    expected += std::string((1 << 20) - (1 << 19) - 8, 'a');
    EXPECT_EQ(out.ReadFile(L"page001.txt"), expected);
    EXPECT_EQ(out.ReadFile(L"image001.jpg"), picture);
}

TEST(JournalReader, ReplacesAnExistingLongerPageFileWhole) {
    TestFolder out;
    // Opening the old file without cutting it to length would leave 4997 old bytes behind the 3
    // new ones.
    out.MakeFile(L"page001.txt", std::string(5000, 'x'));
    out.MakeFile(L"image001.jpg", std::string(5000, 'y'));
    ReadFromMemory(SavegameBuilder().Page(u"new", "jpg").End().bytes(), out.path());
    EXPECT_EQ(out.ReadFile(L"page001.txt"), "new");
    EXPECT_EQ(out.ReadFile(L"image001.jpg"), "jpg");
}

// Lengths and positions no savegame can hold end the extraction as a damaged savegame; the pages
// before stay written and nothing near the size the field claims is allocated.
TEST(JournalReader, EndsCleanlyAtImpossibleLengths) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        std::string savegame;
        std::int32_t pages;
        bool textOfFailedPageKept = false;  // page pages + 1 has its text file, whole
    };
    // The header with every length field 0, one field then overwritten where it sits.
    const auto patched = [](std::int64_t at, std::int32_t value) {
        std::string bytes = SavegameBuilder().bytes();
        // The same header plus four bytes; cutting the header off leaves just the encoded field.
        const std::string field = SavegameBuilder().Int32(value).bytes().substr(bytes.size());
        bytes.replace(static_cast<std::size_t>(at), 4, field);
        return bytes;
    };
    // Has no closing entry, so further entries can follow. Their own header is cut off at 18614.
    const std::string onePage = SavegameBuilder().Page(u"one", "1").bytes();
    // The first five cases lead to positions outside 0 to 2,147,483,647: A = -100 gives 48 - 200 =
    // -152, and D = -20000 gives 4765 - 20000 + 13845 = -1390. A text of 1,073,741,824 units would
    // take 2,147,483,648 bytes, one above the range; 1,073,741,823 units still fit, so the case
    // after it fails because the file is too short.
    const Case cases[] = {
        {"A before the start", patched(12, -100), 0},
        {"D before the start", patched(4765, -20000), 0},
        {"A past the 32-bit range", patched(12, kMax / 2), 0},
        {"B past the 32-bit range", patched(48, kMax), 0},
        {"journal past the 32-bit range", patched(18610, kMax / 12 + 1), 0},
        {"text length above 1,073,741,823", onePage + SavegameBuilder().Int32(1073741824).bytes().substr(18614), 1},
        {"text longer than the file", onePage + SavegameBuilder().Int32(kMax / 2).Text(u"abc").bytes().substr(18614), 1},
        {"negative picture length", onePage + SavegameBuilder().Int32(0).Byte(1).Int32(-1).Byte(0).bytes().substr(18614), 1},
        {"picture longer than the file", onePage + SavegameBuilder().Int32(0).Byte(1).Int32(kMax).Bytes("abc").bytes().substr(18614), 1},
        {"negative picture length after a text",
         onePage + SavegameBuilder().Int32(3).Text(u"two").Byte(1).Int32(-1).Byte(0).bytes().substr(18614), 1, true},
        {"picture after a text longer than the file",
         onePage + SavegameBuilder().Int32(3).Text(u"two").Byte(1).Int32(kMax).Bytes("abc").bytes().substr(18614), 1, true},
    };
    for (const Case& c : cases) {
        TestFolder out;
        const Reading r = ReadFromMemory(c.savegame, out.path());
        EXPECT_EQ(r.outcome.result, JournalResult::DamagedSavegame) << c.what;
        EXPECT_EQ(r.outcome.pages, c.pages) << c.what;
        EXPECT_EQ(r.outcome.failedPageTextKept, c.textOfFailedPageKept) << c.what;
        // The whole page before has two files, and the failed page may add its text. A partial
        // picture left behind would raise the count.
        EXPECT_EQ(out.FileNames().size(), 2u * c.pages + (c.textOfFailedPageKept ? 1 : 0)) << c.what;
        if (c.textOfFailedPageKept) {
            EXPECT_EQ(out.ReadFile(L"page002.txt"), "two") << c.what;
        }
    }
}

// A savegame that ends before its journal holds no pages; that is no damage.
TEST(JournalReader, ASavegameEndingBeforeItsJournalHasNoPages) {
    SavegameHeader header;
    // Puts the third field at 48 + 100000000 + 4672 = 100004720: within the 32-bit range, but
    // beyond the 5000 bytes kept, so the savegame simply runs out.
    header.lengths = {0, 100000000, 0, 0, 0};
    TestFolder out;
    const Reading r = ReadFromMemory(SavegameBuilder(header).bytes().substr(0, 5000), out.path());
    EXPECT_EQ(r.outcome.result, JournalResult::Extracted);
    EXPECT_EQ(r.outcome.pages, 0);
}

// Cut a small journal at every byte: never a crash, every page before the cut written exactly,
// at most the page the cut falls into added (and only with complete or empty files). The observer
// sees exactly the pages counted.
TEST(JournalReader, SurvivesACutAtEveryByteOfTheJournal) {
    const std::string pic1 = Picture(300, 1), pic3 = Picture(7, 3);
    const std::u16string text1 = u"First page\nof the journal", text2 = u"Second \u00E9";
    const std::string full =
        SavegameBuilder().Page(text1, pic1).Page(text2, std::nullopt).Page(std::nullopt, pic3).End().bytes();
    // Where each entry ends.
    const std::int64_t start = JournalOffset({});
    // The entries take 360, 22 and 17 bytes. A change to a text or picture above needs new numbers
    // here; the assertion below, with 6 bytes for the closing entry, catches a wrong total.
    const std::int64_t ends[] = {start + 4 + 2 * 25 + 1 + 4 + 300 + 1,
                                 start + 4 + 2 * 25 + 1 + 4 + 300 + 1 + 4 + 2 * 8 + 1 + 1,
                                 start + 4 + 2 * 25 + 1 + 4 + 300 + 1 + 4 + 2 * 8 + 1 + 1 + 4 + 1 + 4 + 7 + 1};
    ASSERT_EQ(static_cast<std::int64_t>(full.size()), ends[2] + 6);
    const std::vector<std::pair<std::string, std::string>> expected[] = {
        {{"page001.txt", "First page\r\nof the journal"}, {"image001.jpg", pic1}},
        {{"page002.txt", "Second \xE9"}},
        {{"image003.jpg", pic3}},
    };

    for (std::int64_t cut = start - 2; cut <= static_cast<std::int64_t>(full.size()); ++cut) {
        TestFolder out;
        const Reading r = ReadFromMemory(full.substr(0, static_cast<std::size_t>(cut)), out.path(),
                                         DefaultPatterns(), Observing::Pages);
        // Counts the entries that lie wholly before the cut. At start + 359 it is 0 although only
        // the trailer byte of page 1 is missing, which is why one page more is allowed.
        std::int32_t whole = 0;
        while (whole < 3 && ends[whole] <= cut) ++whole;
        ASSERT_TRUE(r.outcome.result == JournalResult::Extracted || r.outcome.result == JournalResult::DamagedSavegame)
            << "cut " << cut;
        ASSERT_GE(r.outcome.pages, whole) << "cut " << cut;
        ASSERT_LE(r.outcome.pages, std::min(whole + 1, 3)) << "cut " << cut;
        ASSERT_EQ(r.observed.size(), static_cast<std::size_t>(r.outcome.pages)) << "cut " << cut;
        const JournalPage pages[] = {{1, text1, L"image001.jpg"}, {2, text2, std::nullopt}, {3, std::nullopt, L"image003.jpg"}};
        for (std::size_t page = 0; page < r.observed.size(); ++page) {
            const JournalPage& seen = r.observed[page];
            if (static_cast<std::int32_t>(page) < whole) {
                ASSERT_EQ(seen, pages[page]) << "cut " << cut;
                continue;
            }
            // The page the cut fell into, as far as it was written.
            ASSERT_EQ(seen.number, pages[page].number) << "cut " << cut;
            // The text may be absent, but if it is handed over it must be whole, not its first
            // part.
            if (seen.text) {
                ASSERT_EQ(seen.text, pages[page].text) << "cut " << cut;
            }
            if (seen.pictureFileName) {
                ASSERT_EQ(seen.pictureFileName, pages[page].pictureFileName) << "cut " << cut;
            }
        }
        // A cut exactly between entries reads as the end of the journal. Testing whole > 0 first
        // keeps the index from becoming -1.
        if (whole == 3 || (whole > 0 && cut == ends[whole - 1])) {
            EXPECT_EQ(r.outcome.result, JournalResult::Extracted) << "cut " << cut;
        }
        std::size_t filesExpected = 0;
        for (std::int32_t page = 0; page < whole; ++page) {
            for (const auto& [name, content] : expected[page]) {
                ASSERT_EQ(out.ReadFile(Wide(name)), content) << "cut " << cut;
                ++filesExpected;
            }
        }
        // The page the cut fell into may have left a complete text, or an empty picture when the
        // cut left its length reading as 0; nothing else.
        for (const std::string& name : out.FileNames()) {
            bool known = false;
            for (std::int32_t page = 0; page < 3; ++page) {
                for (const auto& [expectedName, content] : expected[page]) {
                    if (name != expectedName) continue;
                    const std::string got = out.ReadFile(Wide(name));
                    known = page < whole ? true : (got == content || got.empty());
                }
            }
            EXPECT_TRUE(known) << "cut " << cut << ": " << name;
        }
        ASSERT_GE(out.FileNames().size(), filesExpected);
        // The message says whether the text of the page the reading stopped in was kept: exactly
        // when its text file is there.
        if (r.outcome.result == JournalResult::DamagedSavegame && r.outcome.pages < 3) {
            const std::vector<std::string> names = out.FileNames();
            // The reading stopped in the page after the last counted one. Page 3 has no text, so
            // there the flag must be false.
            const std::string textOfFailedPage = "page00" + std::to_string(r.outcome.pages + 1) + ".txt";
            const bool present = std::find(names.begin(), names.end(), textOfFailedPage) != names.end();
            ASSERT_EQ(r.outcome.failedPageTextKept, present) << "cut " << cut;
        }
    }
}

// A savegame whose reads fail from some offset on, as a disk or network error would.
class FailingFile final : public ReadableFile {
public:
    // Keeps a view, not a copy: the savegame string must outlive this object.
    FailingFile(std::string_view bytes, std::size_t failAt) : bytes_(bytes), failAt_(failAt) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::size_t Read(void* buffer, std::size_t count) override {
        // position_ never passes failAt_ or the end, so the subtraction cannot wrap round. With
        // failAt_ 10, position_ 8 and count 4 it gives 2.
        const std::size_t n = std::min(count, std::min(failAt_, bytes_.size()) - std::min(position_, failAt_));
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        // A read that ends exactly at failAt_ still succeeds; the next one fails. Running out of
        // bytes before failAt_ is a plain end of file. Once set, the flag stays set.
        if (n < count && position_ >= failAt_) failed_ = true;
        return n;
    }
    bool failed() const override { return failed_; }

private:
    std::string_view bytes_;
    std::size_t failAt_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

TEST(JournalReader, ReportsAReadFailureWithThePagesBefore) {
    const std::string savegame = SavegameBuilder().Page(u"one", "1").Page(u"two", Picture(200000)).End().bytes();
    struct Case { std::size_t failAt; std::int32_t pages; };
    // Offset 10 lies in the version field, 18614 + 8 after two letters of "one", and the last one
    // inside the closing entry, when both pages are already written.
    const Case cases[] = {{10, 0}, {18614 + 8, 0}, {savegame.size() - 3, 2}};
    for (const Case& c : cases) {
        TestFolder out;
        host::HostFileSystem files;
        const JournalOutcome outcome =
            ReadJournal(std::make_unique<FailingFile>(savegame, c.failAt), nullptr, out.path(), DefaultPatterns(),
                        files, Windows1252(), nullptr);
        EXPECT_EQ(outcome.result, JournalResult::CannotReadSavegame) << c.failAt;
        EXPECT_EQ(outcome.pages, c.pages) << c.failAt;
        // For the second case this also means that the half-read text leaves no file.
        EXPECT_EQ(out.FileNames().size(), 2u * c.pages) << c.failAt;
    }

    // A field that sends the reader far back, when the savegame cannot be opened again.
    SavegameHeader header;
    header.lengths = {40000, 0, 0, 0, 0};
    std::string backwards = SavegameBuilder(header).End().bytes();
    const std::string field = SavegameBuilder().Int32(-80000).bytes().substr(18614);
    // The first length 40000 puts the second field at 48 + 80000. The value -80000 there leads
    // back to 80048 - 80000 + 4672 = 4720, beyond what was read ahead, and there is no function to
    // reopen the savegame.
    backwards.replace(48 + 80000, 4, field);
    TestFolder out;
    host::HostFileSystem files;
    const JournalOutcome outcome = ReadJournal(std::make_unique<MemoryFile>(backwards), nullptr, out.path(),
                                               DefaultPatterns(), files, Windows1252(), nullptr);
    EXPECT_EQ(outcome.result, JournalResult::CannotReadSavegame);
}

TEST(JournalReader, ReportsAPageFileThatCannotBeWritten) {
    TestFolder out;
    // Within a page the text is written first, so page001.txt is the file that fails. The reader
    // must not create the folder itself.
    const std::wstring missing = out / L"no such folder";
    const Reading r = ReadFromMemory(SavegameBuilder().Page(u"one", "1").End().bytes(), missing);
    EXPECT_EQ(r.outcome.result, JournalResult::CannotWritePageFile);
    EXPECT_EQ(r.outcome.pages, 0);
    EXPECT_EQ(r.outcome.path, missing + L"\\page001.txt");
    EXPECT_FALSE(out.Exists(L"no such folder"));
}

// The host file system, except that one page file refuses its second write (a full disk), or its
// close (data that never reached the disk).
class FailingPageFiles final : public testing::ForwardingFileSystem {
public:
    enum class Fault { SecondWrite, Close };
    FailingPageFiles(FileSystem& inner, std::wstring failing, Fault fault)
        : ForwardingFileSystem(inner), failing_(std::move(failing)), fault_(fault) {}
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override {
        auto file = ForwardingFileSystem::CreateForWriting(path);
        // Other files and failed creations pass through unchanged. Paths are compared as strings,
        // so the test must spell the path just as the reader does.
        if (!file || path != failing_) return file;
        return std::unique_ptr<WritableFile>(std::make_unique<Failing>(file.Take(), fault_));
    }

private:
    class Failing final : public WritableFile {
    public:
        Failing(std::unique_ptr<WritableFile> file, Fault fault) : file_(std::move(file)), fault_(fault) {}
        Status Write(const void* data, std::size_t count) override {
            // Writes are counted for this fault only, as && stops at a false left side. The first
            // write goes through, which leaves a partial file to delete.
            if (fault_ == Fault::SecondWrite && ++writes_ == 2) return Status::Failed(L"disk full");
            return file_->Write(data, count);
        }
        std::int64_t Size() const override { return file_->Size(); }
        Status Close() override {
            // The real file is closed even when the fault is reported, since Windows may refuse to
            // delete a file that is still open.
            const Status closed = file_->Close();
            return fault_ == Fault::Close ? Status::Failed(L"not flushed") : closed;
        }

    private:
        std::unique_ptr<WritableFile> file_;
        Fault fault_;
        int writes_ = 0;
    };
    std::wstring failing_;
    Fault fault_;
};

TEST(JournalReader, APageFileThatCannotBeWrittenWholeIsDeletedAgain) {
    // With a single piece there would be no second write, and the SecondWrite fault would not
    // occur.
    const std::string big = Picture((1 << 20) + 500);  // two pieces
    const std::string savegame = SavegameBuilder().Page(u"one", "1").Page(u"two", big).Page(u"three", "3").End().bytes();
    for (const auto fault : {FailingPageFiles::Fault::SecondWrite, FailingPageFiles::Fault::Close}) {
        TestFolder out;
        const std::wstring failing = out.path() + L"\\image002.jpg";
        host::HostFileSystem host;
        FailingPageFiles files(host, failing, fault);
        const JournalOutcome outcome = ReadJournal(std::make_unique<MemoryFile>(savegame), nullptr, out.path(),
                                                   DefaultPatterns(), files, Windows1252(), nullptr);
        EXPECT_EQ(outcome.result, JournalResult::CannotWritePageFile);
        EXPECT_EQ(outcome.path, failing);
        EXPECT_EQ(outcome.pages, 1);
        // The text of page 2 was written before its picture failed, so page002.txt stays although
        // the page is not counted. Page 3 is not begun.
        EXPECT_EQ(out.FileNames(), (std::vector<std::string>{"image001.jpg", "page001.txt", "page002.txt"}))
            << "the partial picture goes, the pages before stay";
    }
}

}  // namespace
}  // namespace pellarine
