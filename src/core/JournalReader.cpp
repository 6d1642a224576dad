#include "core/JournalReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "core/CodePage.h"
#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/Services.h"
#include "core/TextKeys.h"

namespace pellarine {
namespace {

constexpr char kMagic[8] = {'u', 'b', 'i', '/', 'b', '0', '-', 'l'};
constexpr std::int32_t kVersion = 3;
constexpr std::int32_t kMaxTextLength = 1'073'741'823;  // its byte count still fits 32 bits
constexpr std::size_t kChunkSize = 1 << 20;             // the most a page is held in memory at once
constexpr std::size_t kReadAhead = 64 << 10;

// A savegame read front to back with the reader's rules: bytes at or past the end read as 0, and a
// position may be set anywhere from 0 on (backwards by opening the file again).
class SavegameStream {
public:
    SavegameStream(std::unique_ptr<ReadableFile> file, const ReopenSavegame& reopen)
        : file_(std::move(file)), reopen_(reopen), size_(file_->Size()), buffer_(kReadAhead) {}

    std::int64_t Size() const { return size_; }
    std::int64_t Position() const { return position_; }
    std::int64_t Remaining() const { return std::max<std::int64_t>(0, size_ - position_); }
    bool failed() const { return failed_; }

    void SeekTo(std::int64_t target) {
        if (target < position_) {
            const std::int64_t bufferStart = filePosition_ - static_cast<std::int64_t>(bufferLength_);
            if (!atEnd_ && target >= bufferStart) {
                bufferPosition_ = static_cast<std::size_t>(target - bufferStart);
                position_ = target;
                return;
            }
            Restart();
        }
        if (atEnd_ || target >= size_) {
            // Everything from here on reads as 0; no need to read over the rest.
            atEnd_ = true;
            position_ = target;
            return;
        }
        std::int64_t skip = target - position_;
        while (skip > 0 && !atEnd_) {
            if (bufferPosition_ == bufferLength_ && !Fill()) break;
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::int64_t>(skip, bufferLength_ - bufferPosition_));
            bufferPosition_ += n;
            skip -= static_cast<std::int64_t>(n);
        }
        position_ = target;
    }

    // Reads `count` bytes; returns how many the file held. The caller's bytes beyond are untouched.
    std::size_t Read(char* out, std::size_t count) {
        std::size_t done = 0;
        while (done < count && !atEnd_) {
            if (bufferPosition_ == bufferLength_) {
                // Large reads skip the read-ahead buffer.
                if (count - done >= buffer_.size()) {
                    const std::size_t n = file_->Read(out + done, count - done);
                    if (file_->failed()) failed_ = true;
                    if (n == 0) atEnd_ = true;
                    filePosition_ += static_cast<std::int64_t>(n);
                    bufferPosition_ = bufferLength_ = 0;
                    done += n;
                    continue;
                }
                if (!Fill()) break;
            }
            const std::size_t n = std::min(count - done, bufferLength_ - bufferPosition_);
            std::memcpy(out + done, buffer_.data() + bufferPosition_, n);
            bufferPosition_ += n;
            done += n;
        }
        position_ += static_cast<std::int64_t>(count);
        return done;
    }

    std::int32_t ReadInt32() {
        unsigned char bytes[4] = {};
        Read(reinterpret_cast<char*>(bytes), 4);
        const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                    std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
        return static_cast<std::int32_t>(value);
    }

    std::uint8_t ReadByte() {
        char byte = 0;
        Read(&byte, 1);
        return static_cast<std::uint8_t>(byte);
    }

private:
    bool Fill() {
        if (atEnd_) return false;
        bufferPosition_ = 0;
        bufferLength_ = file_->Read(buffer_.data(), buffer_.size());
        if (file_->failed()) failed_ = true;
        filePosition_ += static_cast<std::int64_t>(bufferLength_);
        if (bufferLength_ == 0) atEnd_ = true;
        return bufferLength_ > 0;
    }

    void Restart() {
        std::unique_ptr<ReadableFile> again = reopen_ ? reopen_() : nullptr;
        position_ = filePosition_ = 0;
        bufferPosition_ = bufferLength_ = 0;
        if (again) {
            file_ = std::move(again);
            atEnd_ = false;
        } else {
            failed_ = atEnd_ = true;
        }
    }

    std::unique_ptr<ReadableFile> file_;
    const ReopenSavegame& reopen_;
    std::int64_t size_;
    std::vector<char> buffer_;
    std::size_t bufferPosition_ = 0;
    std::size_t bufferLength_ = 0;
    std::int64_t position_ = 0;      // where the next read starts, even past the end
    std::int64_t filePosition_ = 0;  // how far the file itself has been read
    bool atEnd_ = false;
    bool failed_ = false;
};

// Turns UTF-16 little-endian bytes into program text piece by piece: line feeds get a carriage return
// in front, and a surrogate pair split between two pieces is joined.
class PageTextDecoder {
public:
    std::wstring Decode(const char* bytes, std::size_t count) {
        std::wstring text;
        text.reserve(count / 2 + count / 16);
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                        static_cast<unsigned char>(bytes[i + 1]) << 8);
            Put(unit, text);
        }
        return text;
    }

    // What is still held back at the end of the text.
    std::wstring Finish() {
        std::wstring text;
        if (pendingHigh_ != 0) text.push_back(static_cast<wchar_t>(pendingHigh_));
        pendingHigh_ = 0;
        return text;
    }

private:
    void Put(char16_t unit, std::wstring& text) {
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (pendingHigh_ != 0) {
            if (low) {
                if constexpr (sizeof(wchar_t) == 2) {
                    text.push_back(static_cast<wchar_t>(pendingHigh_));
                    text.push_back(static_cast<wchar_t>(unit));
                } else {
                    text.push_back(static_cast<wchar_t>(0x10000 + ((pendingHigh_ - 0xD800) << 10) +
                                                        (unit - 0xDC00)));
                }
                pendingHigh_ = 0;
                return;
            }
            text.push_back(static_cast<wchar_t>(pendingHigh_));
            pendingHigh_ = 0;
        }
        if (high) {
            pendingHigh_ = unit;
            return;
        }
        if (unit == u'\n') text.push_back(L'\r');
        text.push_back(static_cast<wchar_t>(unit));
    }

    char16_t pendingHigh_ = 0;
};

// UTF-16 little-endian bytes (an even count) appended as they are.
void AppendUtf16Units(const char* bytes, std::size_t count, std::u16string& units) {
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
}

std::wstring PageFilePath(const std::wstring& folder, std::int32_t pageNumber, const FileNamePattern& pattern) {
    return folder + L"\\" + PageFileName(pattern, pageNumber);
}

JournalOutcome Failure(JournalResult result, std::int32_t pages, std::wstring path = {},
                       std::wstring detail = {}) {
    return {result, pages, std::move(path), std::move(detail)};
}

// A failure in a page's picture: the page's text file, when it has one, is complete and stays.
JournalOutcome AfterText(JournalOutcome failure, bool textWritten) {
    failure.failedPageTextKept = textWritten;
    return failure;
}

// Copies `byteCount` bytes of the savegame into a new page file, through `transform` when given.
// The caller has made sure the savegame holds that many bytes.
class PageWriter {
public:
    PageWriter(SavegameStream& savegame, FileSystem& files) : savegame_(savegame), files_(files) {}

    template <typename Transform>
    JournalOutcome Copy(std::int64_t byteCount, const std::wstring& path, std::int32_t pagesDone,
                        Transform&& transform) {
        Result<std::unique_ptr<WritableFile>> created = files_.CreateForWriting(path);
        if (!created) return Failure(JournalResult::CannotWritePageFile, pagesDone, path, created.detail());
        std::unique_ptr<WritableFile> out = created.Take();
        out->SkipFlushOnClose();  // a page file can always be written again from the savegame
        // Never more than the page needs, and never more than one chunk.
        const std::size_t needed = static_cast<std::size_t>(std::min<std::int64_t>(byteCount, kChunkSize));
        if (chunk_.size() < needed) chunk_.resize(needed);
        std::int64_t left = byteCount;
        while (left > 0) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, kChunkSize));
            const std::size_t got = savegame_.Read(chunk_.data(), n);
            if (got != n) {
                // A page file cut short is no page: remove what was begun.
                out->Close();
                files_.DeletePath(path, ListingScope::FilesOnly);
                return Failure(savegame_.failed() ? JournalResult::CannotReadSavegame
                                                  : JournalResult::DamagedSavegame,
                               pagesDone);
            }
            left -= static_cast<std::int64_t>(n);
            const Status written = transform(chunk_.data(), n, left == 0, *out);
            if (!written) return Abandon(std::move(out), path, pagesDone, written);
        }
        const Status closed = out->Close();
        if (!closed) return Abandon(std::move(out), path, pagesDone, closed);
        return {};
    }

private:
    // A page file that could not be written whole is no page: what was begun goes.
    JournalOutcome Abandon(std::unique_ptr<WritableFile> out, const std::wstring& path, std::int32_t pagesDone,
                           const Status& why) {
        out->Close();
        out.reset();
        files_.DeletePath(path, ListingScope::FilesOnly);
        return Failure(JournalResult::CannotWritePageFile, pagesDone, path, why.detail());
    }

    SavegameStream& savegame_;
    FileSystem& files_;
    std::vector<char> chunk_;
};

// Notes the name of every file the reader creates and keeps none of the bytes.
class NamingFileSystem final : public FileSystem {
public:
    explicit NamingFileSystem(std::vector<std::wstring>& names) : names_(names) {}
    bool PathExists(const std::wstring&, ListingScope) override { return false; }
    Status DeletePath(const std::wstring&, ListingScope) override { return Status::Ok(); }
    Status RenamePath(const std::wstring&, const std::wstring&) override { return Status::Ok(); }
    Status RenameReplacing(const std::wstring&, const std::wstring&) override { return Status::Ok(); }
    LinkState LookAtLink(const std::wstring&) override { return LinkState::NotALink; }
    Status CreateFolder(const std::wstring&) override { return Status::Ok(); }
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring&) override {
        return Status::Failed({});
    }
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override {
        names_.push_back(path);
        return std::unique_ptr<WritableFile>(std::make_unique<Discarding>());
    }

private:
    class Discarding final : public WritableFile {
    public:
        Status Write(const void*, std::size_t count) override {
            size_ += static_cast<std::int64_t>(count);
            return Status::Ok();
        }
        std::int64_t Size() const override { return size_; }
        Status Close() override { return Status::Ok(); }

    private:
        std::int64_t size_ = 0;
    };
    std::vector<std::wstring>& names_;
};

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
    if (savegame.failed()) return Failure(JournalResult::CannotReadSavegame, 0);
    if (std::memcmp(magic, kMagic, sizeof magic) != 0 || version != kVersion) {
        return Failure(JournalResult::NotASavegame, 0);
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
        if (!IsPositionInRange(position)) return Failure(JournalResult::DamagedSavegame, 0);
    }
    savegame.SeekTo(position);
    if (savegame.failed()) return Failure(JournalResult::CannotReadSavegame, 0);

    PageWriter writer(savegame, files);

    std::int32_t counter = 0;
    for (;;) {
        if (progress) progress(counter);
        if (counter == std::numeric_limits<std::int32_t>::max()) {
            return Failure(JournalResult::DamagedSavegame, counter);
        }
        ++counter;
        const std::int32_t pagesDone = counter - 1;

        JournalPage observed{counter, std::nullopt, std::nullopt};  // filled only for `observePage`

        const std::int32_t textLength = savegame.ReadInt32();
        if (savegame.failed()) return Failure(JournalResult::CannotReadSavegame, pagesDone);
        const bool hasText = textLength > 0;
        if (hasText) {
            const std::int64_t byteCount = 2 * static_cast<std::int64_t>(textLength);
            if (textLength > kMaxTextLength || byteCount > savegame.Remaining()) {
                return Failure(JournalResult::DamagedSavegame, pagesDone);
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
            if (savegame.failed()) return AfterText(Failure(JournalResult::CannotReadSavegame, pagesDone), hasText);
            if (pictureLength < 0 || pictureLength > savegame.Remaining()) {
                return AfterText(Failure(JournalResult::DamagedSavegame, pagesDone), hasText);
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
    if (savegame.failed()) return Failure(JournalResult::CannotReadSavegame, counter - 1);
    return {JournalResult::Extracted, counter - 1, {}, {}};
}

std::vector<std::wstring> SurveyPageFiles(std::unique_ptr<ReadableFile> savegame, const ReopenSavegame& reopen,
                                          const std::wstring& folder, const JournalPatterns& patterns,
                                          const CodePage& codePage, const JournalProgress& progress) {
    std::vector<std::wstring> names;
    NamingFileSystem naming(names);
    ReadJournal(std::move(savegame), reopen, folder, patterns, naming, codePage, progress);
    return names;
}

std::wstring ExtractStatusText(std::int32_t pagesDone) {
    return TextAroundNumber(GetText(text::kExtractStatusExtract), pagesDone);
}

JournalMessage JournalOutcomeMessage(const JournalOutcome& outcome) {
    const auto withPlace = [&](std::wstring text) {
        if (!outcome.path.empty()) text += L"\r\n\r\n" + outcome.path;
        if (!outcome.detail.empty()) text += L"\r\n" + outcome.detail;
        return text;
    };
    switch (outcome.result) {
        case JournalResult::Extracted:
            return {TextAroundNumber(GetText(text::kInfoExtractDone.text), outcome.pages,
                                     GetText(text::kInfoExtractDone.text2)),
                    GetText(text::kInfoExtractDone.title), MessageIcon::Information};
        case JournalResult::NotASavegame:
            return {GetText(text::kErrorInvalidData.text), GetText(text::kErrorInvalidData.title), MessageIcon::Error};
        case JournalResult::CannotReadSavegame:
            return {withPlace(GetText(text::kErrorReadSavegame.text)), GetText(text::kErrorReadSavegame.title),
                    MessageIcon::Error};
        case JournalResult::DamagedSavegame:
            // The closing words say what of the damaged page is on disk.
            return {withPlace(TextAroundNumber(GetText(text::kErrorDamagedSavegame.text), outcome.pages,
                                               GetText(outcome.failedPageTextKept ? text::kErrorDamagedSavegame.text3
                                                                                  : text::kErrorDamagedSavegame.text2))),
                    GetText(text::kErrorDamagedSavegame.title), MessageIcon::Error};
        case JournalResult::CannotWritePageFile:
            return {withPlace(GetText(text::kErrorWritePageFile.text)), GetText(text::kErrorWritePageFile.title),
                    MessageIcon::Error};
        case JournalResult::OverwritesSavegame:
            return {withPlace(GetText(text::kErrorSavegameOverwrite.text)),
                    GetText(text::kErrorSavegameOverwrite.title),
                    MessageIcon::Warning};
    }
    return {};
}

JournalOutcome ExtractJournal(const std::wstring& savegamePath, const std::wstring& folder,
                              const JournalPatterns& patterns,
                              const std::function<void(const std::wstring&)>& showStatus,
                              const JournalPageObserver& observePage) {
    Services& services = CurrentServices();
    Result<std::unique_ptr<ReadableFile>> opened = services.files->OpenForReading(savegamePath);
    JournalOutcome outcome;
    if (!opened) {
        outcome = Failure(JournalResult::CannotReadSavegame, 0, savegamePath, opened.detail());
    } else {
        std::unique_ptr<ReadableFile> file = opened.Take();
        const ReopenSavegame reopen = [&] { return services.files->OpenForReading(savegamePath).TakeOr(nullptr); };
        const JournalProgress progress = [&](std::int32_t pagesDone) {
            if (showStatus) {
                showStatus(pagesDone < 0 ? GetText(text::kExtractStatusSearch) : ExtractStatusText(pagesDone));
            }
            services.events->ProcessPendingEvents();
        };
        // The first reading names the page files; the search line stays while it runs.
        const std::vector<std::wstring> pageFiles =
            SurveyPageFiles(std::move(file), reopen, folder, patterns, *services.codePage, [&](std::int32_t pagesDone) {
                if (pagesDone < 0) progress(pagesDone);
                else services.events->ProcessPendingEvents();
            });
        const auto isSavegame = [&](const std::wstring& pageFile) {
            return services.processList->SameFile(pageFile, savegamePath);
        };
        if (const auto clash = std::find_if(pageFiles.begin(), pageFiles.end(), isSavegame); clash != pageFiles.end()) {
            outcome = Failure(JournalResult::OverwritesSavegame, 0, *clash);
        } else if (!(file = reopen())) {
            outcome = Failure(JournalResult::CannotReadSavegame, 0, savegamePath);
        } else {
            // The search line is up already.
            outcome = ReadJournal(std::move(file), reopen, folder, patterns, *services.files, *services.codePage,
                                  [&](std::int32_t pagesDone) {
                                      if (pagesDone >= 0) progress(pagesDone);
                                  },
                                  observePage);
        }
        if ((outcome.result == JournalResult::CannotReadSavegame ||
             outcome.result == JournalResult::DamagedSavegame) && outcome.path.empty()) {
            outcome.path = savegamePath;
        }
    }
    const JournalMessage message = JournalOutcomeMessage(outcome);
    ShowMessage(message.text, message.title, message.icon);
    return outcome;
}

}  // namespace pellarine
