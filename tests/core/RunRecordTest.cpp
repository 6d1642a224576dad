#include <gtest/gtest.h>

#include <string>

#include "core/RunRecord.h"

namespace pellarine {
namespace {

RunRecord Adding() {
    RunRecord record;
    record.kind = RunKind::Adding;
    record.stage = RunStage::Undo;
    record.folders = {L"xdutch"};
    record.adds = {{L"xfrench\\data.m4b", L"xfrench\\data.m4b.copying", L"xfrench\\data.m4b.kept"},
                   {L"xfrench\\sound.m4b", L"xfrench\\sound.m4b.copying2", L""},
                   {L"xdutch\\sound.m4b", L"xdutch\\sound.m4b.copying", L""}};
    return record;
}

bool Same(const RunRecord& a, const RunRecord& b) {
    if (a.kind != b.kind || a.stage != b.stage || a.folders != b.folders || a.adds.size() != b.adds.size() ||
        a.removals.size() != b.removals.size())
        return false;
    for (std::size_t i = 0; i < a.adds.size(); ++i)
        if (a.adds[i].file != b.adds[i].file || a.adds[i].copy != b.adds[i].copy || a.adds[i].kept != b.adds[i].kept)
            return false;
    for (std::size_t i = 0; i < a.removals.size(); ++i)
        if (a.removals[i].file != b.removals[i].file || a.removals[i].aside != b.removals[i].aside) return false;
    return true;
}

TEST(RunRecord, ReadsBackWhatItWrote) {
    RunRecord removing;
    removing.kind = RunKind::Removing;
    removing.stage = RunStage::Finish;
    removing.folders = {L"german", L"xitalian"};
    removing.removals = {{L"german\\data.m4b", L"german\\data.m4b.removing"},
                         {L"xitalian\\sound.m4b", L"xitalian\\sound.m4b.removing9"}};
    for (const RunRecord& record : {Adding(), removing}) {
        const std::optional<RunRecord> read = ParseRunRecord(FormatRunRecord(record));
        ASSERT_TRUE(read.has_value()) << FormatRunRecord(record);
        EXPECT_TRUE(Same(*read, record)) << FormatRunRecord(record);
    }
}

// The check is the standard CRC-32 (its check value over "123456789" is cbf43926), so a record can
// be looked at with any tool.
TEST(RunRecord, ItsCheckIsTheStandardCrc32) {
    EXPECT_EQ(SignRunRecordLines("123456789"), "123456789check\tcbf43926\nend\n");
}

// A record cut short or with a byte changed fails its check: damaged, and what still reads of it
// is kept for the box that names it.
TEST(RunRecord, ARecordCutShortOrChangedIsDamaged) {
    const std::string whole = FormatRunRecord(Adding());
    for (std::size_t length : {std::size_t{0}, std::size_t{10}, whole.size() / 2, whole.size() - 1}) {
        EXPECT_FALSE(ParseRunRecord(whole.substr(0, length)).has_value()) << "cut off at " << length;
        EXPECT_EQ(ReadRunRecord(whole.substr(0, length)).state, RecordState::Damaged) << "cut off at " << length;
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string flipped = whole;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x04);
        EXPECT_NE(ReadRunRecord(flipped).state, RecordState::Whole) << "byte " << at;
    }
    const RecordReading half = ReadRunRecord(whole.substr(0, whole.find("xdutch\\sound.m4b\t")));
    EXPECT_EQ(half.state, RecordState::Damaged);
    EXPECT_EQ(half.record.adds.size(), 2u);  // the two whole lines of names before the cut
}

// A whole record that is not the program's (another user may write to the game's folder), or one of
// another version, is never acted on: it could name any file.
TEST(RunRecord, RefusesWhatIsNotARecordOfItsOwn) {
    const std::string whole = FormatRunRecord(Adding());

    const struct Case { const char* what; std::string from, to; } cases[] = {
        {"a file outside the language folders", "xdutch\\sound.m4b\t", "..\\bin\\myst4.exe\t"},
        {"a folder that is no language's", "folder\txdutch", "folder\tbin"},
        {"a copy in another folder", "xdutch\\sound.m4b.copying", "xfrench\\sound.m4b.copying"},
        {"a kept file under a name of its own", "xfrench\\data.m4b.kept", "xfrench\\notes.txt"},
        {"a file that is no game file", "xfrench\\data.m4b\t", "xfrench\\notes.txt\t"},
        {"an unknown stage", "\nundo\n", "\nredo\n"},
        {"a removal in an adding record", "add\txdutch\\sound.m4b\txdutch\\sound.m4b.copying\t",
         "remove\txdutch\\sound.m4b\txdutch\\sound.m4b.removing"},
        {"a name that is not ASCII", "xdutch\\sound.m4b\t", "xdutch\\s\xc3\xb6und.m4b\t"},
        {"an older version", "Pellarine language run 2", "Pellarine language run 1"},
        {"a newer version", "Pellarine language run 2", "Pellarine language run 3"},
    };
    const std::string lines = whole.substr(0, whole.find("check\t"));
    for (const Case& c : cases) {
        std::string changed = lines;
        const std::size_t at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        changed.replace(at, c.from.size(), c.to);
        EXPECT_FALSE(ParseRunRecord(SignRunRecordLines(changed)).has_value()) << c.what;
        EXPECT_EQ(ReadRunRecord(SignRunRecordLines(changed)).state, RecordState::OtherKind) << c.what;
    }
    // The version read even from a record without a whole check.
    EXPECT_EQ(ReadRunRecord("Pellarine language run 1\nremoving\nundo\nend\n").state, RecordState::OtherKind);
}

}  // namespace
}  // namespace pellarine
