#include "core/PageWriter.h"

namespace pellarine {

JournalOutcome PageWriter::CutShort(std::unique_ptr<WritableFile> out, const std::wstring& path,
                                    std::int32_t pagesDone) {
    // Ignored: the partial file is deleted next, whatever it holds.
    static_cast<void>(out->Close());
    out.reset();
    const JournalResult result =
        savegame_.failed() ? JournalResult::CannotReadSavegame : JournalResult::DamagedSavegame;
    // A partial page file that stays is the place the box names, with the reason it stayed.
    if (Status deleted = files_.DeletePath(path, ListingScope::FilesOnly); !deleted)
        return JournalFailure(result, pagesDone, path, deleted.detail());
    return JournalFailure(result, pagesDone);
}

JournalOutcome PageWriter::Abandon(std::unique_ptr<WritableFile> out, const std::wstring& path,
                                   std::int32_t pagesDone, const Status& why) {
    // Ignored: the partial file is deleted next, whatever it holds.
    static_cast<void>(out->Close());
    out.reset();
    // Ignored: should the partial file stay, it is the file the box names.
    static_cast<void>(files_.DeletePath(path, ListingScope::FilesOnly));
    return JournalFailure(JournalResult::CannotWritePageFile, pagesDone, path, why.detail());
}

}  // namespace pellarine
