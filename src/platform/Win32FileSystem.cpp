#include "platform/Win32FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/UniqueHandle.h"
#include "platform/Win32Error.h"
#include "platform/Win32Links.h"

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

// A folder opened without sharing its deletion: while the handle is open, nobody can rename,
// delete or replace it.
class Win32FolderHold final : public FileSystem::FolderHold {
public:
    explicit Win32FolderHold(KernelHandle folder) : folder_(std::move(folder)) {}

private:
    KernelHandle folder_;
};

// The entry itself, opened without following a link, when it is an ordinary file or folder of one
// name; a link, or a file with a second name, is refused as ERROR_CANT_ACCESS_FILE.
Result<KernelHandle> OpenEntryItself(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                                     DWORD flags) {
    KernelHandle entry(CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                   flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!entry) return FailureStatus();
    const LinkState link = LinkStateOf(entry.Get());
    if (link == LinkState::Unknown) return FailureStatus();
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(entry.Get(), &information)) return FailureStatus();
    const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (link == LinkState::Link || (!folder && information.nNumberOfLinks > 1)) return FailureStatus(ERROR_CANT_ACCESS_FILE);
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // A cloud file or another reparse point that is no link: opened again the ordinary way, so
        // that its file system filter serves it, and looked at once more.
        entry.Reset(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr));
        if (!entry) return FailureStatus();
        if (!GetFileInformationByHandle(entry.Get(), &information)) return FailureStatus();
        if (!folder && information.nNumberOfLinks > 1) return FailureStatus(ERROR_CANT_ACCESS_FILE);
    }
    return entry;
}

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

Presence Win32FileSystem::HoldsAnyEntry(const std::wstring& folder) {
    if (folder.empty() || folder.find(L'\0') != std::wstring::npos) return Presence::Unknown;
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    WIN32_FIND_DATAW entry{};
    FindHandle listing(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    Presence presence = Presence::Absent;
    if (listing.Valid()) {
        do {
            const std::wstring_view name = entry.cFileName;
            if (name != L"." && name != L"..") presence = Presence::Present;
        } while (presence == Presence::Absent && FindNextFileW(listing.Get(), &entry));
        if (presence == Presence::Absent && GetLastError() != ERROR_NO_MORE_FILES) presence = Presence::Unknown;
    } else {
        // No folder there, or a file where it would be (each system words that its own way), holds
        // nothing; any other failure leaves it unknown.
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        const bool noFolder = attributes == INVALID_FILE_ATTRIBUTES
                                  ? GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND
                                  : (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        if (!noFolder && error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES) presence = Presence::Unknown;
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

namespace {

// The name NtSetInformationFile takes for a new name given whole: "\\??\\c:\\...", "\\??\\UNC\\server\\...".
std::wstring NtPathOf(const std::wstring& path) {
    if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\') return L"\\??\\UNC\\" + path.substr(2);
    return L"\\??\\" + path;
}

}  // namespace

Status Win32FileSystem::RenameEntryItself(const std::wstring& from, const std::wstring& to, Replacing replacing) {
    if (LinkStateOf(from) != LinkState::NotALink) return FailureStatus(ERROR_CANT_ACCESS_FILE);
    Result<KernelHandle> entry = OpenEntryItself(from, DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                                 FILE_FLAG_BACKUP_SEMANTICS);
    if (!entry) return entry.status();
    const std::wstring name = NtPathOf(to);
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = replacing == Replacing::Yes ? TRUE : FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), rename->FileName);
    if (!SetFileInformationByHandle(entry->Get(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size())))
        return FailureStatus();
    return Status::Ok();
}

Status Win32FileSystem::DeleteEntryItself(const std::wstring& path, ListingScope scope) {
    const Presence presence = LookUp(path, scope);
    if (presence == Presence::Unknown) return FailureStatus(ERROR_ACCESS_DENIED);
    if (presence == Presence::Absent) return Status::Ok();
    if (LinkStateOf(path) != LinkState::NotALink) return FailureStatus(ERROR_CANT_ACCESS_FILE);
    Result<KernelHandle> entry = OpenEntryItself(path, DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                                 FILE_FLAG_BACKUP_SEMANTICS);
    if (!entry) return entry.status();
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (SetFileInformationByHandle(entry->Get(), FileDispositionInfo, &disposition, sizeof disposition))
        return Status::Ok();
    // A read-only file is one the caller chose to delete all the same, as DeletePath does.
    const DWORD error = GetLastError();
    FILE_BASIC_INFO basic{};
    if (error != ERROR_ACCESS_DENIED ||
        !GetFileInformationByHandleEx(entry->Get(), FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) == 0) {
        return FailureStatus(error);
    }
    FILE_BASIC_INFO writable = basic;
    writable.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (!SetFileInformationByHandle(entry->Get(), FileBasicInfo, &writable, sizeof writable)) return FailureStatus(error);
    if (SetFileInformationByHandle(entry->Get(), FileDispositionInfo, &disposition, sizeof disposition))
        return Status::Ok();
    const DWORD again = GetLastError();
    SetFileInformationByHandle(entry->Get(), FileBasicInfo, &basic, sizeof basic);
    return FailureStatus(again);
}

LinkState Win32FileSystem::LookAtLink(const std::wstring& path) { return LinkStateOf(path); }

Result<std::unique_ptr<FileSystem::FolderHold>> Win32FileSystem::HoldFolder(const std::wstring& folder) {
    // Wine shows a host symbolic link as a link only by its path, not through the opened entry.
    if (LinkStateOf(folder) != LinkState::NotALink) return FailureStatus(ERROR_CANT_ACCESS_FILE);
    Result<KernelHandle> held = OpenEntryItself(folder, FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                                FILE_FLAG_BACKUP_SEMANTICS);
    if (!held) return held.status();
    return std::unique_ptr<FolderHold>(std::make_unique<Win32FolderHold>(held.Take()));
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

Result<std::unique_ptr<ReadableFile>> Win32FileSystem::OpenWithoutFollowingLinks(const std::wstring& path) {
    if (LinkStateOf(path) != LinkState::NotALink) return FailureStatus(ERROR_CANT_ACCESS_FILE);
    Result<KernelHandle> file = OpenEntryItself(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file) return file.status();
    return std::unique_ptr<ReadableFile>(std::make_unique<Win32ReadableFile>(file.Take().Release()));
}

Result<std::unique_ptr<WritableFile>> Win32FileSystem::CreateForWriting(const std::wstring& path) {
    // A link or a second name planted under the file's name must not lead the bytes into another
    // file. The entry is opened itself (never what a link names), looked at, and only then emptied.
    const LinkState link = LookAtLink(path);
    if (link != LinkState::NotALink) {
        return FailureStatus(link == LinkState::Link ? ERROR_CANT_ACCESS_FILE : GetLastError());
    }
    Result<KernelHandle> file = OpenEntryItself(path, GENERIC_WRITE, 0, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (!file) return file.status();
    if (!SetEndOfFile(file->Get())) return FailureStatus();  // an existing file is replaced whole
    return std::unique_ptr<WritableFile>(std::make_unique<Win32WritableFile>(file.Take().Release(), path));
}

}  // namespace pellarine::win32
