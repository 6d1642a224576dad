#pragma once
// Writes one page file of the journal from the savegame: the bytes are streamed in pieces of at most
// 1 MiB, and a page file that could not be written whole is removed again.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/JournalOutcome.h"
#include "core/SavegameStream.h"
#include "core/Status.h"

namespace pellarine {

// The most of a page held in memory at once.
inline constexpr std::size_t kPageChunkSize = 1 << 20;

// Copies `byteCount` bytes of the savegame into a new page file, through `transform` when given.
// The caller has made sure the savegame holds that many bytes.
class PageWriter {
public:
    PageWriter(SavegameStream& savegame, FileSystem& files) : savegame_(savegame), files_(files) {}

    // `transform(bytes, count, isLastPiece, out)` writes one piece and returns how that went.
    // Returns an Extracted outcome when the file was written whole, else the failure.
    template <typename Transform>
    JournalOutcome Copy(std::int64_t byteCount, const std::wstring& path, std::int32_t pagesDone,
                        Transform&& transform) {
        Result<std::unique_ptr<WritableFile>> created = files_.CreateForWriting(path);
        if (!created) return JournalFailure(JournalResult::CannotWritePageFile, pagesDone, path, created.detail());
        std::unique_ptr<WritableFile> out = created.Take();
        out->SkipFlushOnClose();  // a page file can always be written again from the savegame
        // Never more than the page needs, and never more than one chunk.
        const std::size_t needed = static_cast<std::size_t>(std::min<std::int64_t>(byteCount, kPageChunkSize));
        if (chunk_.size() < needed) chunk_.resize(needed);
        std::int64_t left = byteCount;
        while (left > 0) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, kPageChunkSize));
            if (savegame_.Read(chunk_.data(), n) != n) return CutShort(std::move(out), path, pagesDone);
            left -= static_cast<std::int64_t>(n);
            const Status written = transform(chunk_.data(), n, left == 0, *out);
            if (!written) return Abandon(std::move(out), path, pagesDone, written);
        }
        const Status closed = out->Close();
        if (!closed) return Abandon(std::move(out), path, pagesDone, closed);
        return {};
    }

private:
    // The savegame ended or failed inside the page: a page file cut short is no page.
    JournalOutcome CutShort(std::unique_ptr<WritableFile> out, const std::wstring& path, std::int32_t pagesDone);
    // A page file that could not be written whole is no page: what was begun goes.
    JournalOutcome Abandon(std::unique_ptr<WritableFile> out, const std::wstring& path, std::int32_t pagesDone,
                           const Status& why);

    SavegameStream& savegame_;
    FileSystem& files_;
    std::vector<char> chunk_;
};

}  // namespace pellarine
