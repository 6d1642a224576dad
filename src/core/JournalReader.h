#pragma once
// Reads the journal out of a Myst IV savegame ("*.m4s") and writes each page as numbered files: the
// text through the code page with CR LF line ends, the picture byte for byte as a JPEG file.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileNamePattern.h"
#include "core/FileSystem.h"
#include "core/JournalPage.h"
#include "core/MessageBoxes.h"

namespace pellarine {

class CodePage;

struct JournalPatterns {
    FileNamePattern ImagePattern;
    FileNamePattern TextPattern;
};

enum class JournalResult {
    Extracted,            // the journal was read to its closing empty entry
    NotASavegame,         // wrong magic or version
    CannotReadSavegame,   // the file could not be opened, or a read failed
    DamagedSavegame,      // a length or position no savegame can have, or data cut off by the file's end
    CannotWritePageFile,  // a page file could not be created or written
    OverwritesSavegame,   // a page file would be the savegame itself: refused before any is written
};

struct JournalOutcome {
    JournalResult result = JournalResult::Extracted;
    std::int32_t pages = 0;  // pages done; on a failure, the pages completely written before it
    std::wstring path;       // the page file that failed (or is the savegame), or the savegame
    std::wstring detail;     // the platform's words for a failure, when it gave any
    // On a failure in the picture of the page after `pages`: that page's text file was written whole
    // and is kept (the text is all there; only the picture is not).
    bool failedPageTextKept = false;
};

// Where reading sets the progress line; called before each entry with the pages done so far, and
// once with -1 while the savegame is searched.
using JournalProgress = std::function<void(std::int32_t pagesDone)>;

// Opens the savegame again from its start; the reader needs it only when a length field sends it
// backwards.
using ReopenSavegame = std::function<std::unique_ptr<ReadableFile>()>;

// The reading itself: no messages, any file system and code page. Page texts and pictures are
// streamed in pieces of at most 1 MiB, so memory does not grow with a page's size (unless
// `observePage` is given: it gets each page's whole text).
JournalOutcome ReadJournal(std::unique_ptr<ReadableFile> savegame, const ReopenSavegame& reopen,
                           const std::wstring& folder, const JournalPatterns& patterns, FileSystem& files,
                           const CodePage& codePage, const JournalProgress& progress,
                           const JournalPageObserver& observePage = {});

// The page files a reading would write, in order, none of them written: the journal is read through
// with a file system that only notes the names.
std::vector<std::wstring> SurveyPageFiles(std::unique_ptr<ReadableFile> savegame, const ReopenSavegame& reopen,
                                          const std::wstring& folder, const JournalPatterns& patterns,
                                          const CodePage& codePage, const JournalProgress& progress);

// The extraction as the journal tab runs it, on the current services: sets the status line through
// `showStatus` (processing pending events after each change) and shows the outcome in a message box.
// Before anything is written, the page files are named by a first reading, and when one of them is
// the savegame itself (ProcessList::SameFile: the same file however it is spelled, a second hard
// link too) the extraction is refused.
JournalOutcome ExtractJournal(const std::wstring& savegamePath, const std::wstring& folder,
                              const JournalPatterns& patterns,
                              const std::function<void(const std::wstring&)>& showStatus,
                              const JournalPageObserver& observePage = {});

// The progress label while pages are written: the text, then the number of pages done.
std::wstring ExtractStatusText(std::int32_t pagesDone);

// The message an outcome is shown with: text, title and icon, all from the language file.
struct JournalMessage {
    std::wstring text;
    std::wstring title;
    MessageIcon icon = MessageIcon::Information;
};
JournalMessage JournalOutcomeMessage(const JournalOutcome& outcome);

}  // namespace pellarine
