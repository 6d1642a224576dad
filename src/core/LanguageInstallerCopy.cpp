// Finding the discs and copying a file from them in chunks, with the progress bar.
#include "core/LanguageFile.h"

#include <algorithm>
#include <memory>

#include "core/LanguageInstaller.h"
#include "core/LanguageInstallerSupport.h"
#include "core/Messages.h"
#include "core/ProgressBar.h"

namespace pellarine {

using namespace installer;

wchar_t LanguageInstaller::SearchDvd(Disc disc) {
    const std::wstring probe =
        disc == Disc::One ? L":\\common\\data\\english\\sound.m4b" : L":\\common\\data\\english\\data.m4b";
    for (;;) {
        for (wchar_t letter = L'd'; letter <= L'z'; ++letter)
            if (Files().PathExists(std::wstring(1, letter) + probe, ListingScope::FilesOnly)) return letter;
        const std::wstring text = InsertDvdText(disc == Disc::One ? 1 : 2);
        if (ShowMessage(text::kInfoChangeDvd, text, MessageIcon::Information, MessageButtons::OkCancel) ==
            MessageAnswer::Cancel)
            return 0;
    }
}

Status LanguageInstaller::CopyFileWithProgress(const std::wstring& source, const std::wstring& targetFolder,
                                               const std::wstring& fileName) {
    FileSystem& files = Files();
    const std::wstring target = targetFolder + L"\\" + fileName;
    const std::wstring copy = target + kCopyingSuffix;
    // A missing folder is made, and a missing parent of it as well.
    const std::size_t cut = targetFolder.rfind(L'\\');
    for (const std::wstring& folder :
         {cut != std::wstring::npos && cut > 2 ? targetFolder.substr(0, cut) : std::wstring(), targetFolder}) {
        if (folder.empty() || files.PathExists(folder, ListingScope::FilesAndFolders)) continue;
        if (Status made = files.CreateFolder(folder); !made) return made;
    }
    if (Status deleted = files.DeletePath(copy, ListingScope::FilesOnly); !deleted) return deleted;
    Status copied = CopyToFile(source, copy);
    if (copied) copied = files.RenameReplacing(copy, target);
    // Ignored: a partial copy that cannot be deleted now is deleted by the next copy to this target
    // before it begins, and the failure returned is the copy's.
    if (!copied) static_cast<void>(files.DeletePath(copy, ListingScope::FilesOnly));
    return copied;
}

Status LanguageInstaller::CopyToFile(const std::wstring& source, const std::wstring& target, std::int64_t* length) {
    FileSystem& files = Files();
    Result<std::unique_ptr<ReadableFile>> opened = files.OpenForReading(source);
    if (!opened) return opened.status();
    std::unique_ptr<ReadableFile> in = opened.Take();
    Result<std::unique_ptr<WritableFile>> created = files.CreateForWriting(target);
    if (!created) return created.status();
    std::unique_ptr<WritableFile> out = created.Take();
    view_.SetStatus(CopyStatusText(source));

    // The first chunk is what is left over after whole chunks; every later one is a whole chunk.
    const std::int64_t size = in->Size();
    Status failure = Status::Ok();
    if (size < 0) failure = Status::Failed(GetText(text::kErrorCopyRead));
    std::vector<char> buffer(static_cast<std::size_t>(std::clamp<std::int64_t>(size, 0, kCopyChunkBytes)));
    std::size_t chunk = size < 0 ? 0 : static_cast<std::size_t>(size % static_cast<std::int64_t>(kCopyChunkBytes));
    std::int64_t copied = 0;
    while (failure.ok() && copied < size) {
        const std::size_t got = chunk == 0 ? 0 : in->Read(buffer.data(), chunk);
        if (got != chunk) {  // a damaged disc, or a file that shrank under us
            failure = Status::Failed(GetText(text::kErrorCopyRead));
            break;
        }
        if (got > 0) {
            if (Status written = out->Write(buffer.data(), got); !written) {
                failure = written;
                break;
            }
        }
        copied += static_cast<std::int64_t>(got);
        chunk = kCopyChunkBytes;
        ProgressDraw(static_cast<float>(static_cast<double>(copied) / static_cast<double>(size)));
        ProcessPendingEvents();
    }
    in.reset();
    if (Status closed = out->Close(); failure.ok() && !closed) failure = closed;
    out.reset();
    if (failure.ok()) {
        const Result<std::unique_ptr<ReadableFile>> check = files.OpenForReading(target);
        if (!check || (*check)->Size() != size) failure = Status::Failed(GetText(text::kErrorCopyLength));
    }
    if (failure.ok() && length != nullptr) *length = size;
    // A partial copy goes at once. Ignored when that fails: the target is a name of the run record,
    // so the run's take-back deletes it again or names it in its box.
    if (!failure.ok()) static_cast<void>(files.DeletePath(target, ListingScope::FilesOnly));
    return failure;
}

}  // namespace pellarine
