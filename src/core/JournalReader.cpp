#include "core/JournalReader.h"

#include <cstring>
#include <limits>
#include <vector>

#include "core/CodePage.h"
#include "core/DiscardingFileSystem.h"
#include "core/PageTextDecoder.h"
#include "core/PageWriter.h"
#include "core/SavegameStream.h"

namespace pellarine {
namespace {

constexpr char kMagic[8] = {'u', 'b', 'i', '/', 'b', '0', '-', 'l'};
constexpr std::int32_t kVersion = 3;
constexpr std::int32_t kMaxTextLength = 1'073'741'823;  // its byte count still fits 32 bits

std::wstring PageFilePath(const std::wstring& folder, std::int32_t pageNumber, const FileNamePattern& pattern) {
    return folder + L"\\" + PageFileName(pattern, pageNumber);
}

// A failure in a page's picture: the page's text file, when it has one, is complete and stays.
JournalOutcome AfterText(JournalOutcome failure, bool textWritten) {
    failure.failedPageTextKept = textWritten;
    return failure;
}

bool IsPositionInRange(std::int64_t position) {
    return position >= 0 && position <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

JournalOutcome ReadJournal(std::unique_ptr<ReadableFile> file, const ReopenSavegame& reopen,
                           const std::wstring& folder, const JournalPatterns& patterns, FileSystem& files,
                           const CodePage& codePage, const JournalProgress& progress,
                           const JournalPageObserver& observePage) {
    SavegameStream savegame(std::move(file), reopen);
    if (progress) progress(-1);

    char magic[8] = {};
    savegame.Read(magic, sizeof magic);
    const std::int32_t version = savegame.ReadInt32();
    if (savegame.failed()) return JournalFailure(JournalResult::CannotReadSavegame, 0);
    if (std::memcmp(magic, kMagic, sizeof magic) != 0 || version != kVersion) {
        return JournalFailure(JournalResult::NotASavegame, 0);
    }

    // The chain of length fields in front of the journal: each gives the size of what lies between
    // it and the next. Each field sits at a position computed from the ones before it.
    struct Link {
        std::int64_t unitSize;  // bytes per counted unit
        std::int64_t gap;       // constant bytes between this field's end and the next field
    };
    constexpr Link kChain[] = {{2, 32}, {1, 4668}, {1, 41}, {1, 13841}, {12, 0}};
    std::int64_t position = 12;
    for (const Link& link : kChain) {
        savegame.SeekTo(position);
        const std::int64_t value = savegame.ReadInt32();
        position = position + 4 + link.unitSize * value + link.gap;
        if (!IsPositionInRange(position)) return JournalFailure(JournalResult::DamagedSavegame, 0);
    }
    savegame.SeekTo(position);
    if (savegame.failed()) return JournalFailure(JournalResult::CannotReadSavegame, 0);

    PageWriter writer(savegame, files);

    std::int32_t counter = 0;
    for (;;) {
        if (progress) progress(counter);
        if (counter == std::numeric_limits<std::int32_t>::max()) {
            return JournalFailure(JournalResult::DamagedSavegame, counter);
        }
        ++counter;
        const std::int32_t pagesDone = counter - 1;

        JournalPage observed{counter, std::nullopt, std::nullopt};  // filled only for `observePage`

        const std::int32_t textLength = savegame.ReadInt32();
        if (savegame.failed()) return JournalFailure(JournalResult::CannotReadSavegame, pagesDone);
        const bool hasText = textLength > 0;
        if (hasText) {
            const std::int64_t byteCount = 2 * static_cast<std::int64_t>(textLength);
            if (textLength > kMaxTextLength || byteCount > savegame.Remaining()) {
                return JournalFailure(JournalResult::DamagedSavegame, pagesDone);
            }
            // Reserved before the page file exists: running out of memory leaves no file begun.
            if (observePage) observed.text.emplace().reserve(static_cast<std::size_t>(textLength));
            PageTextDecoder decoder;
            JournalOutcome written = writer.Copy(
                byteCount, PageFilePath(folder, counter, patterns.TextPattern), pagesDone,
                [&](const char* bytes, std::size_t count, bool last, WritableFile& out) {
                    if (observePage) AppendUtf16Units(bytes, count, *observed.text);
                    std::wstring text = decoder.Decode(bytes, count);
                    if (last) text += decoder.Finish();
                    const std::string encoded = codePage.Encode(text);
                    return out.Write(encoded.data(), encoded.size());
                });
            if (written.result != JournalResult::Extracted) return written;
        }

        bool hasPictureBytes = false;
        if (savegame.ReadByte() == 1) {
            const std::int32_t pictureLength = savegame.ReadInt32();
            if (savegame.failed()) return AfterText(JournalFailure(JournalResult::CannotReadSavegame, pagesDone), hasText);
            if (pictureLength < 0 || pictureLength > savegame.Remaining()) {
                return AfterText(JournalFailure(JournalResult::DamagedSavegame, pagesDone), hasText);
            }
            JournalOutcome written = writer.Copy(
                pictureLength, PageFilePath(folder, counter, patterns.ImagePattern), pagesDone,
                [](const char* bytes, std::size_t count, bool, WritableFile& out) { return out.Write(bytes, count); });
            if (written.result != JournalResult::Extracted) return AfterText(std::move(written), hasText);
            hasPictureBytes = pictureLength > 0;
            if (observePage && hasPictureBytes) observed.pictureFileName = PageFileName(patterns.ImagePattern, counter);
        }

        savegame.ReadByte();  // trailer; a failure reading it shows at the next entry
        if (!hasText && !hasPictureBytes) break;
        if (observePage) observePage(observed);
    }
    // Bytes that could not be read have read as 0 and may have ended the journal early.
    if (savegame.failed()) return JournalFailure(JournalResult::CannotReadSavegame, counter - 1);
    return {JournalResult::Extracted, counter - 1, {}, {}};
}

std::vector<std::wstring> SurveyPageFiles(std::unique_ptr<ReadableFile> savegame, const ReopenSavegame& reopen,
                                          const std::wstring& folder, const JournalPatterns& patterns,
                                          const CodePage& codePage, const JournalProgress& progress) {
    DiscardingFileSystem naming;
    ReadJournal(std::move(savegame), reopen, folder, patterns, naming, codePage, progress);
    return std::move(naming.created);
}

}  // namespace pellarine
