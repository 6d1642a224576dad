#pragma once
// The extract command of the journal tab, shared with the command-line tool: the checks in their
// order, each failure shown as one keyed message, then the extraction.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/JournalPage.h"
#include "core/JournalReader.h"
#include "core/MessageBoxes.h"

namespace pellarine {

struct ExtractRequest {
    std::wstring savegamePath;
    std::wstring extractDir;
    std::wstring imagePattern;  // as typed, without extension
    std::wstring textPattern;
};

enum class ExtractCommandResult {
    Extracted,     // the done message was shown
    InvalidInput,  // a path, a pattern, a file that is not a savegame, or page files that would overwrite it
    Failed,        // reading the savegame or writing a page file failed
};

struct ExtractCommandOutcome {
    ExtractCommandResult result = ExtractCommandResult::InvalidInput;
    std::int32_t pages = 0;
    std::optional<JournalResult> journal;  // how the reading ended, once the checks let it start
};

// The extraction as the journal tab runs it, on the current services: sets the status line through
// `showStatus` (processing pending events after each change) and shows the outcome in a message box.
// Before anything is written, the page files are named by a first reading, and when one of them is
// the savegame itself (ProcessList::SameFile: the same file however it is spelled, a second hard
// link too) the extraction is refused.
JournalOutcome ExtractJournal(const std::wstring& savegamePath, const std::wstring& folder,
                              const JournalPatterns& patterns,
                              const std::function<void(const std::wstring&)>& showStatus,
                              const JournalPageObserver& observePage = {});

// The progress label while pages are written: the number of pages done, a blank, then the text,
// which language files word to follow any number, 0 and 1 too ("12 done, extracting journal pages ...").
std::wstring ExtractStatusText(std::int32_t pagesDone);

// The message an outcome is shown with: text, title and icon, all from the language file.
struct JournalMessage {
    std::wstring text;
    std::wstring title;
    MessageIcon icon = MessageIcon::Information;
};
JournalMessage JournalOutcomeMessage(const JournalOutcome& outcome);

// Runs the checks and the extraction on the current services. `showStatus` sets the status line;
// `observePage` (optional) sees each page written. The caller puts its controls into the running
// state before and back to idle after.
ExtractCommandOutcome RunExtractCommand(const ExtractRequest& request,
                                        const std::function<void(const std::wstring&)>& showStatus,
                                        const JournalPageObserver& observePage = {});

}  // namespace pellarine
