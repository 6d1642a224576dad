#pragma once
// A file that reads only its first bytes and then fails, as a file on a scratched disc does.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/FileSystem.h"

namespace pellarine::testing {

class DamagedFile final : public ReadableFile {
public:
    // `file` gives `readable` bytes; reading past them fails.
    DamagedFile(std::unique_ptr<ReadableFile> file, std::int64_t readable) : file_(std::move(file)), left_(readable) {}
    std::int64_t Size() const override { return file_->Size(); }
    std::size_t Read(void* buffer, std::size_t count) override {
        const auto allowed = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), left_));
        const std::size_t got = file_->Read(buffer, allowed);
        left_ -= static_cast<std::int64_t>(got);
        failed_ = got < count;
        return got;
    }
    bool failed() const override { return failed_; }

private:
    std::unique_ptr<ReadableFile> file_;
    std::int64_t left_;
    bool failed_ = false;
};

}  // namespace pellarine::testing
