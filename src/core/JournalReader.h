#pragma once
// Reads the journal out of a Myst IV savegame ("*.m4s") and writes each page as numbered files: the
// text through the code page with CR LF line ends, the picture byte for byte as a JPEG file.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FileNamePattern.h"
#include "core/FileSystem.h"
#include "core/JournalOutcome.h"
#include "core/JournalPage.h"
#include "core/SavegameStream.h"

namespace pellarine {

class CodePage;

struct JournalPatterns {
    FileNamePattern ImagePattern;
    FileNamePattern TextPattern;
};

// Where reading sets the progress line; called before each entry with the pages done so far, and
// once with -1 while the savegame is searched.
using JournalProgress = std::function<void(std::int32_t pagesDone)>;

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

}  // namespace pellarine
