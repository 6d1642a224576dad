#pragma once
// One page file written from memory, as the extraction names and writes it: the benchmark's
// baseline for the extraction, which writes the same files while it reads a savegame.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/FileNamePattern.h"
#include "core/Status.h"

namespace pellarine {

// Writes one page file anew through the current file system (an existing file is replaced whole):
// folder, "\", the pattern's name for the number. A file that could not be written whole is
// deleted again.
Status WriteJournalFile(std::string_view content, const std::wstring& folder, std::int32_t pageNumber,
                        const FileNamePattern& pattern);

}  // namespace pellarine
