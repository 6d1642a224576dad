#pragma once
// A file system that keeps nothing: what is written is thrown away as it comes (only the names of
// the files made and the bytes written are noted), nothing can be read, and every other change
// succeeds without effect. The first reading of an extraction names its page files with it, and the
// fuzz target runs the reader on it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/Result.h"

namespace pellarine {

class DiscardingFileSystem final : public FileSystem {
public:
    std::vector<std::wstring> created;  // every path given to CreateForWriting, in order
    std::int64_t bytesWritten = 0;      // over all files

    bool PathExists(const std::wstring&, ListingScope) override { return false; }
    Status DeletePath(const std::wstring&, ListingScope) override { return Status::Ok(); }
    Status RenamePath(const std::wstring&, const std::wstring&) override { return Status::Ok(); }
    Status RenameReplacing(const std::wstring&, const std::wstring&) override { return Status::Ok(); }
    LinkState LookAtLink(const std::wstring&) override { return LinkState::NotALink; }
    Status CreateFolder(const std::wstring&) override { return Status::Ok(); }
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring&) override {
        return Status::Failed(L"no files here");
    }
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override {
        created.push_back(path);
        return std::unique_ptr<WritableFile>(std::make_unique<Discarding>(bytesWritten));
    }

private:
    class Discarding final : public WritableFile {
    public:
        explicit Discarding(std::int64_t& total) : total_(total) {}
        Status Write(const void*, std::size_t count) override {
            size_ += static_cast<std::int64_t>(count);
            total_ += static_cast<std::int64_t>(count);
            return Status::Ok();
        }
        std::int64_t Size() const override { return size_; }
        Status Close() override { return Status::Ok(); }

    private:
        std::int64_t& total_;
        std::int64_t size_ = 0;
    };
};

}  // namespace pellarine
