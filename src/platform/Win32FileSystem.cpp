#include "platform/Win32FileSystem.h"

#include <windows.h>

#include <algorithm>

#include "platform/UniqueHandle.h"
#include "platform/Win32Error.h"

namespace pellarine::win32 {
namespace {

bool Counts(const WIN32_FIND_DATAW& entry, ListingScope scope) {
    const DWORD attributes = entry.dwFileAttributes;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return scope == ListingScope::FilesAndFolders;
    return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

class Win32ReadableFile final : public ReadableFile {
public:
    explicit Win32ReadableFile(HANDLE handle) : file_(handle) {}

    std::int64_t Size() const override {
        LARGE_INTEGER size{};
        return GetFileSizeEx(file_.Get(), &size) ? size.QuadPart : -1;
    }

    std::size_t Read(void* buffer, std::size_t count) override {
        auto* bytes = static_cast<char*>(buffer);
        std::size_t total = 0;
        while (total < count) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
            DWORD got = 0;
            if (!ReadFile(file_.Get(), bytes + total, chunk, &got, nullptr)) {
                failed_ = true;
                break;
            }
            if (got == 0) break;
            total += got;
        }
        return total;
    }

    bool failed() const override { return failed_; }

private:
    KernelHandle file_;
    bool failed_ = false;
};

class Win32WritableFile final : public WritableFile {
public:
    Win32WritableFile(HANDLE handle, std::wstring path) : file_(handle), path_(std::move(path)) {}

    Status Write(const void* data, std::size_t count) override {
        if (!file_.Valid()) return FailureStatus(ERROR_INVALID_HANDLE);
        const auto* bytes = static_cast<const char*>(data);
        while (count > 0) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file_.Get(), bytes, chunk, &written, nullptr) || written == 0) {
                return FailureStatus();
            }
            bytes += written;
            count -= written;
            size_ += written;
        }
        return Status::Ok();
    }

    std::int64_t Size() const override { return size_; }

    Status Close() override {
        if (!file_.Valid()) return Status::Ok();
        if (flush_ && !FlushFileBuffers(file_.Get())) {
            const DWORD error = GetLastError();
            file_.Close();
            return FailureStatus(error);
        }
        if (!file_.Close()) return FailureStatus();
        return Status::Ok();
    }

    void SkipFlushOnClose() override { flush_ = false; }

private:
    KernelHandle file_;
    std::wstring path_;
    std::int64_t size_ = 0;
    bool flush_ = true;
};

}  // namespace

bool Win32FileSystem::PathExists(const std::wstring& path, ListingScope scope) {
    return LookUp(path, scope) == Presence::Present;  // a failed listing counts as "not there"
}

Presence Win32FileSystem::LookUp(const std::wstring& path, ListingScope scope) {
    // An embedded NUL would silently shorten the pattern; such a path cannot be looked at.
    if (path.empty() || path.find(L'\0') != std::wstring::npos) return Presence::Unknown;
    // No "insert a disk" box for a drive without a medium: that is a failed listing.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    WIN32_FIND_DATAW entry{};
    FindHandle listing(FindFirstFileW(path.c_str(), &entry));
    Presence presence = Presence::Absent;
    if (listing.Valid()) {
        do {
            if (Counts(entry, scope)) presence = Presence::Present;
        } while (presence == Presence::Absent && FindNextFileW(listing.Get(), &entry));
        if (presence == Presence::Absent && GetLastError() != ERROR_NO_MORE_FILES) presence = Presence::Unknown;
    } else {
        // Only a missing entry or a missing folder on the way says "not there".
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_NO_MORE_FILES)
            presence = Presence::Unknown;
    }
    SetThreadErrorMode(previousMode, nullptr);
    return presence;
}

Status Win32FileSystem::DeletePath(const std::wstring& path, ListingScope scope) {
    const Presence presence = LookUp(path, scope);
    if (presence == Presence::Unknown) return FailureStatus(ERROR_ACCESS_DENIED);
    if (presence == Presence::Absent) return Status::Ok();
    if (scope == ListingScope::FilesAndFolders) {
        if (!RemoveDirectoryW(path.c_str())) return FailureStatus();
        return Status::Ok();
    }
    if (DeleteFileW(path.c_str())) return Status::Ok();
    // A read-only file is one the caller chose to delete all the same (a language being removed):
    // the flag is cleared, and set again when the deletion still fails.
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_READONLY) == 0)
        return FailureStatus(error);
    if (!SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)))
        return FailureStatus(error);
    if (DeleteFileW(path.c_str())) return Status::Ok();
    const DWORD again = GetLastError();
    SetFileAttributesW(path.c_str(), attributes);
    return FailureStatus(again);
}

Status Win32FileSystem::RenamePath(const std::wstring& from, const std::wstring& to) {
    if (!MoveFileW(from.c_str(), to.c_str())) return FailureStatus();
    return Status::Ok();
}

Status Win32FileSystem::RenameReplacing(const std::wstring& from, const std::wstring& to) {
    // One rename that replaces the old file, written through to the disk before it returns.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return FailureStatus();
    }
    return Status::Ok();
}

LinkState Win32FileSystem::LookAtLink(const std::wstring& path) {
    // GetFileAttributesW answers for the last name itself: a link is not followed to its target.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? LinkState::NotALink
                                                                               : LinkState::Unknown;
    }
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? LinkState::Link : LinkState::NotALink;
}

Status Win32FileSystem::CreateFolder(const std::wstring& path) {
    if (!CreateDirectoryW(path.c_str(), nullptr)) return FailureStatus();
    return Status::Ok();
}

Result<std::unique_ptr<ReadableFile>> Win32FileSystem::OpenForReading(const std::wstring& path) {
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return FailureStatus();
    return std::unique_ptr<ReadableFile>(std::make_unique<Win32ReadableFile>(handle));
}

Result<std::unique_ptr<WritableFile>> Win32FileSystem::CreateForWriting(const std::wstring& path) {
    // Pellarine writes with administrator rights into folders other users may change: a link or a
    // second name planted under the file's name must not lead the bytes into another file. The
    // entry is opened itself (never what a link names), looked at, and only then emptied.
    const LinkState link = LookAtLink(path);
    if (link != LinkState::NotALink) {
        return FailureStatus(link == LinkState::Link ? ERROR_CANT_ACCESS_FILE : GetLastError());
    }
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return FailureStatus();
    BY_HANDLE_FILE_INFORMATION entry{};
    if (!GetFileInformationByHandle(file.Get(), &entry)) return FailureStatus();
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || entry.nNumberOfLinks > 1) {
        return FailureStatus(ERROR_CANT_ACCESS_FILE);
    }
    if (!SetEndOfFile(file.Get())) return FailureStatus();  // an existing file is replaced whole
    return std::unique_ptr<WritableFile>(std::make_unique<Win32WritableFile>(file.Release(), path));
}

}  // namespace pellarine::win32
