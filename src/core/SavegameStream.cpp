#include "core/SavegameStream.h"

#include <algorithm>
#include <cstring>

namespace pellarine {
namespace {

constexpr std::size_t kReadAhead = 64 << 10;

}  // namespace

SavegameStream::SavegameStream(std::unique_ptr<ReadableFile> file, const ReopenSavegame& reopen)
    : file_(std::move(file)), reopen_(reopen), size_(file_->Size()), buffer_(kReadAhead) {}

std::int64_t SavegameStream::Remaining() const { return std::max<std::int64_t>(0, size_ - position_); }

void SavegameStream::SeekTo(std::int64_t target) {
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
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(skip, bufferLength_ - bufferPosition_));
        bufferPosition_ += n;
        skip -= static_cast<std::int64_t>(n);
    }
    position_ = target;
}

std::size_t SavegameStream::Read(char* out, std::size_t count) {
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

std::int32_t SavegameStream::ReadInt32() {
    unsigned char bytes[4] = {};
    Read(reinterpret_cast<char*>(bytes), 4);
    const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(value);
}

std::uint8_t SavegameStream::ReadByte() {
    char byte = 0;
    Read(&byte, 1);
    return static_cast<std::uint8_t>(byte);
}

bool SavegameStream::Fill() {
    if (atEnd_) return false;
    bufferPosition_ = 0;
    bufferLength_ = file_->Read(buffer_.data(), buffer_.size());
    if (file_->failed()) failed_ = true;
    filePosition_ += static_cast<std::int64_t>(bufferLength_);
    if (bufferLength_ == 0) atEnd_ = true;
    return bufferLength_ > 0;
}

void SavegameStream::Restart() {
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

}  // namespace pellarine
