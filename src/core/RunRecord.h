#pragma once
// The installer's run record: what one run of adding or removing Myst IV languages is about to do,
// written to the game's data folder and flushed before the run's first change, and deleted after
// its last. A run cut off half way (the program killed, the machine off) leaves it behind; the next
// run reads it first and takes the cut-off run back, or finishes it, file by file, touching nothing
// the record does not name.
//
// Each name of the record is a language folder ("xgerman") or one file in it ("xgerman\sound.m4b",
// "xgerman\sound.m4b.copying"), relative to the data folder: a record that names anything else
// (one planted by another user, say) is not the program's and is never acted on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellarine {

// The record's name in MystFolder\data, and the name a new version is written under before it
// replaces the old one in one step.
inline constexpr wchar_t kRunRecordName[] = L"pellarine-languages.run";
inline constexpr wchar_t kRunRecordUpdateName[] = L"pellarine-languages.run.new";

enum class RunKind { Adding, Removing };

// Undo: the run copies, and has given no file a game file's name; a cut-off run is taken back,
// and a file under a game file's name is never the run's.
// Naming: every copy is whole and of the length recorded, and the run gives the copies their final
// names; a cut-off run is taken back, and a file under a final name is the run's copy only when
// the copy's name is gone and the file has the copy's length.
// Finish: every change that counts is made; a cut-off run only has its clean-up finished.
enum class RunStage { Undo, Naming, Finish };

// A file the run gives a game file's name: it is copied to `copy`, and `kept` (when not empty)
// is where the file that had the name waits until the run has succeeded.
struct RecordedAdd {
    std::wstring file;
    std::wstring copy;
    std::wstring kept;
    std::int64_t length = -1;  // the whole copy's, once it is known (from the naming stage on)
};

// A game file the run removes: it is moved to `aside` first and deleted once the run has passed
// its point of no return.
struct RecordedRemoval {
    std::wstring file;
    std::wstring aside;
};

struct RunRecord {
    RunKind kind = RunKind::Adding;
    RunStage stage = RunStage::Undo;
    // Adding: the folders the run creates, in the order it creates them. Removing: the language
    // folders it removes once they are empty.
    std::vector<std::wstring> folders;
    std::vector<RecordedAdd> adds;
    std::vector<RecordedRemoval> removals;
};

// The record as bytes: ASCII lines, a version line first, then a check (the CRC-32 of every byte
// before it, in hexadecimal) and "end", so that a record cut short or damaged on the disk is told
// from a whole one.
std::string FormatRunRecord(const RunRecord& record);

// `lines` (a record's lines up to its check, each ending in a line feed) with the check and "end".
std::string SignRunRecordLines(std::string lines);

// What a look at a record's bytes found.
enum class RecordState {
    Whole,      // this version's, whole, and naming only the run's own files: `record` is it
    Damaged,    // not whole (cut short, bytes changed): `record` holds the lines that still read
    OtherKind,  // another version's record, or a whole one that names what no run of ours names
};
struct RecordReading {
    RecordState state = RecordState::Damaged;
    RunRecord record;
};
RecordReading ReadRunRecord(std::string_view bytes);

// The record in `bytes` when it is whole and of this version's making.
std::optional<RunRecord> ParseRunRecord(std::string_view bytes);

// Whether `name` is a language folder of the game ("german", "xgerman").
bool IsLanguageFolderName(std::wstring_view name);

}  // namespace pellarine
