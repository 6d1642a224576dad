/*
 * The two failure endings of a page copy: each closes and releases the page file before deleting
 * it, as Windows can refuse to delete an open file, and reports how many pages were done.
 */
#include "core/PageWriter.h"

namespace pellarine {

JournalOutcome PageWriter::CutShort(std::unique_ptr<WritableFile> out, const std::wstring& path,
                                    std::int32_t pagesDone) {
    out->Close();
    out.reset();
    files_.DeletePath(path, ListingScope::FilesOnly);
    // A failed read is told apart from a savegame that merely ended too early.
    return JournalFailure(savegame_.failed() ? JournalResult::CannotReadSavegame : JournalResult::DamagedSavegame,
                          pagesDone);
}

JournalOutcome PageWriter::Abandon(std::unique_ptr<WritableFile> out, const std::wstring& path,
                                   std::int32_t pagesDone, const Status& why) {
    out->Close();
    out.reset();
    files_.DeletePath(path, ListingScope::FilesOnly);
    return JournalFailure(JournalResult::CannotWritePageFile, pagesDone, path, why.detail());
}

}  // namespace pellarine
