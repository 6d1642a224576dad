#pragma once
// The extract command of the journal tab, shared with the command-line tool: the checks in their
// order, each failure shown as one keyed message, then the extraction.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/JournalPage.h"
#include "core/JournalReader.h"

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

// Runs the checks and the extraction on the current services. `showStatus` sets the status line;
// `observePage` (optional) sees each page written. The caller puts its controls into the running
// state before and back to idle after.
ExtractCommandOutcome RunExtractCommand(const ExtractRequest& request,
                                        const std::function<void(const std::wstring&)>& showStatus,
                                        const JournalPageObserver& observePage = {});

}  // namespace pellarine
