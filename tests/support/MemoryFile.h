#pragma once
// A readable file over bytes held in memory: for savegames built in tests, fuzzing and benchmarks.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/FileSystem.h"

namespace pellarine {

class MemoryFile final : public ReadableFile {
public:
    // The bytes must outlive the file.
    explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::size_t Read(void* buffer, std::size_t count) override {
        const std::size_t n = std::min(count, bytes_.size() - position_);
        if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    bool failed() const override { return false; }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace pellarine
