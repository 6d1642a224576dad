/*
 * Answers the file system calls of code under test without touching a disk: changes report
 * success, opening for reading fails, and files made for writing drop their bytes. All those files
 * add to the one bytesWritten of the file system that made them, and deleting or replacing a path
 * never lowers it.
 */
#pragma once
// A file system for fuzzing: page files are counted, not written.

#include "core/FileSystem.h"

namespace pellarine::fuzz {

class NullFileSystem final : public FileSystem {
public:
    std::int64_t bytesWritten = 0;
    int filesCreated = 0;

    // True for any path, even one just deleted, so a caller that tries names until one is free
    // would never finish.
    bool PathExists(const std::wstring&, ListingScope) override { return true; }
    Status DeletePath(const std::wstring&, ListingScope) override { return Status::Ok(); }
    Status RenamePath(const std::wstring&, const std::wstring&) override { return Status::Ok(); }
    Status RenameReplacing(const std::wstring&, const std::wstring&) override { return Status::Ok(); }
    LinkState LookAtLink(const std::wstring&) override { return LinkState::NotALink; }
    Status CreateFolder(const std::wstring&) override { return Status::Ok(); }
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring&) override {
        return Status::Failed(L"no files here");
    }
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring&) override {
        ++filesCreated;
        return std::unique_ptr<WritableFile>(std::make_unique<CountingFile>(bytesWritten));
    }

private:
    class CountingFile final : public WritableFile {
    public:
        // The file keeps a reference to the file system's bytesWritten, so the file system must
        // outlive it.
        explicit CountingFile(std::int64_t& total) : total_(total) {}
        Status Write(const void*, std::size_t count) override {
            // The buffer is never read. Files of 10 and 5 bytes leave a shared total of 15, but
            // sizes of 10 and 5.
            total_ += static_cast<std::int64_t>(count);
            size_ += static_cast<std::int64_t>(count);
            return Status::Ok();
        }
        std::int64_t Size() const override { return size_; }
        Status Close() override { return Status::Ok(); }

    private:
        std::int64_t& total_;
        std::int64_t size_ = 0;
    };
};

}  // namespace pellarine::fuzz
