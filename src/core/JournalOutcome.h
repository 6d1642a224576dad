#pragma once
// How a reading of the journal ended: what the reader, the page writer and the extraction report.

#include <cstdint>
#include <string>
#include <utility>

namespace pellarine {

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

inline JournalOutcome JournalFailure(JournalResult result, std::int32_t pages, std::wstring path = {},
                                     std::wstring detail = {}) {
    return {result, pages, std::move(path), std::move(detail)};
}

}  // namespace pellarine
