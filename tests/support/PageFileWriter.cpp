#include "support/PageFileWriter.h"

#include <memory>

#include "core/FileSystem.h"
#include "core/Services.h"

namespace pellarine {

Status WriteJournalFile(std::string_view content, const std::wstring& folder, std::int32_t pageNumber,
                        const FileNamePattern& pattern) {
    const std::wstring path = folder + L"\\" + PageFileName(pattern, pageNumber);
    Result<std::unique_ptr<WritableFile>> created = CurrentServices().files->CreateForWriting(path);
    if (!created) return created.status();
    std::unique_ptr<WritableFile> out = created.Take();
    out->SkipFlushOnClose();
    const Status written = out->Write(content.data(), content.size());
    const Status closed = out->Close();
    out.reset();
    // Ignored: the failure returned is the write's; a partial page file left is the one it names.
    if (!written || !closed) static_cast<void>(CurrentServices().files->DeletePath(path, ListingScope::FilesOnly));
    return written ? closed : written;
}

}  // namespace pellarine
