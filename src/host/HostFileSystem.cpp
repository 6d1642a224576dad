#include "host/HostFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/Utf8.h"

namespace pellarine::host {
namespace fs = std::filesystem;
namespace {

#ifdef _WIN32
fs::path ToPath(const std::wstring& path) { return fs::path(path); }
std::wstring NameOf(const fs::path& path) { return path.filename().wstring(); }
#else
// Paths are UTF-8 bytes here; the program's text is UTF-32.
fs::path ToPath(const std::wstring& path) {
    std::wstring slashed = path;
    for (wchar_t& ch : slashed) {
        if (ch == L'\\') ch = L'/';
    }
    return fs::path(Utf8FromWide(slashed));
}
std::wstring NameOf(const fs::path& path) { return WideFromUtf8Replacing(path.filename().native()); }
#endif

bool HasWildcard(std::wstring_view text) { return text.find_first_of(L"*?") != std::wstring_view::npos; }

bool Counts(fs::file_type type, ListingScope scope) {
    if (type == fs::file_type::directory) return scope == ListingScope::FilesAndFolders;
    return type == fs::file_type::regular;
}

// The C library's words for the failure; the caller names the file in its own text.
Status ErrorStatus(const std::error_code& error) {
    const std::string reason = error.message();
    return Status::Failed(std::wstring(reason.begin(), reason.end()));
}
Status ErrorStatus(std::errc error) { return ErrorStatus(std::make_error_code(error)); }
// The error when there is one, else the one named.
Status ErrorStatus(const std::error_code& error, std::errc otherwise) {
    return error ? ErrorStatus(error) : ErrorStatus(otherwise);
}
Status ErrnoStatus(int error) { return ErrorStatus(std::error_code(error, std::generic_category())); }

bool Listing(const std::wstring& path, ListingScope scope) {
    if (path.empty() || path.find(L'\0') != std::wstring::npos) return false;
    std::wstring slashed = path;
    for (wchar_t& ch : slashed) {
        if (ch == L'\\') ch = L'/';
    }
    const std::size_t slash = slashed.find_last_of(L'/');
    const std::wstring last = slash == std::wstring::npos ? slashed : slashed.substr(slash + 1);
    const std::wstring folder = slash == std::wstring::npos ? L"." : slash == 0 ? L"/" : slashed.substr(0, slash);
    // A path that ends in a separator names no entry, and wildcards only work in the last piece.
    if (last.empty() || HasWildcard(folder)) return false;

    std::error_code error;
    if (!HasWildcard(last)) {
        return Counts(fs::status(ToPath(slashed), error).type(), scope);
    }
    if (!fs::is_directory(ToPath(folder), error)) return false;
    // A Windows listing also holds the folder's "." and ".." entries.
    for (const wchar_t* dots : {L".", L".."}) {
        if (MatchesListingPattern(dots, last) && scope == ListingScope::FilesAndFolders) return true;
    }
    fs::directory_iterator entries(ToPath(folder), error);
    for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
        if (!MatchesListingPattern(NameOf(entries->path()), last)) continue;
        std::error_code typeError;
        if (Counts(entries->status(typeError).type(), scope)) return true;
    }
    return false;
}

class HostReadableFile final : public ReadableFile {
public:
    HostReadableFile(std::FILE* file, std::int64_t size) : file_(file), size_(size) {}
    ~HostReadableFile() override { std::fclose(file_); }
    std::int64_t Size() const override { return size_; }
    std::size_t Read(void* buffer, std::size_t count) override {
        const std::size_t got = std::fread(buffer, 1, count, file_);
        if (got < count && std::ferror(file_)) failed_ = true;
        return got;
    }
    bool failed() const override { return failed_; }

private:
    std::FILE* file_;
    std::int64_t size_;
    bool failed_ = false;
};

class HostWritableFile final : public WritableFile {
public:
    explicit HostWritableFile(std::FILE* file) : file_(file) {}
    ~HostWritableFile() override {
        if (file_ != nullptr) std::fclose(file_);
    }
    Status Write(const void* data, std::size_t count) override {
        if (file_ == nullptr) return ErrorStatus(std::errc::bad_file_descriptor);
        const std::size_t written = std::fwrite(data, 1, count, file_);
        size_ += static_cast<std::int64_t>(written);
        if (written != count) return ErrnoStatus(errno);
        return Status::Ok();
    }
    std::int64_t Size() const override { return size_; }
    Status Close() override {
        if (file_ == nullptr) return Status::Ok();
        const bool flushed = std::fflush(file_) == 0;
        const int flushError = errno;
        const bool closed = std::fclose(file_) == 0;
        const int closeError = errno;
        file_ = nullptr;
        if (!flushed) return ErrnoStatus(flushError);
        if (!closed) return ErrnoStatus(closeError);
        return Status::Ok();
    }

private:
    std::FILE* file_;
    std::int64_t size_ = 0;
};

std::FILE* Open(const fs::path& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

}  // namespace

std::filesystem::path ToHostPath(const std::wstring& path) { return ToPath(path); }

bool MatchesListingPattern(std::wstring_view name, std::wstring_view pattern) {
    if (pattern == L"*.*") return true;
    std::size_t n = 0, p = 0;
    std::size_t starAt = std::wstring_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::wstring_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

bool HostFileSystem::PathExists(const std::wstring& path, ListingScope scope) {
    try {
        return Listing(path, scope);
    } catch (...) {
        return false;  // any failure of the listing
    }
}

Presence HostFileSystem::LookUp(const std::wstring& path, ListingScope scope) {
    if (path.empty() || path.find(L'\0') != std::wstring::npos) return Presence::Unknown;
    if (HasWildcard(path)) {
        try {
            return Listing(path, scope) ? Presence::Present : Presence::Absent;
        } catch (...) {
            return Presence::Unknown;
        }
    }
    std::error_code error;
    const fs::file_type type = fs::status(ToPath(path), error).type();
    // A missing entry, or a missing folder on the way to it, is "not there"; any other failure
    // of the look (no rights to the folder, say) leaves it unknown.
    if (type == fs::file_type::not_found) return Presence::Absent;
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        return Presence::Unknown;
    return Counts(type, scope) ? Presence::Present : Presence::Absent;
}

Presence HostFileSystem::HoldsAnyEntry(const std::wstring& folder) {
    if (folder.empty() || folder.find(L'\0') != std::wstring::npos) return Presence::Unknown;
    std::error_code error;
    const fs::path path = ToPath(folder);
    if (fs::status(path, error).type() == fs::file_type::not_found) return Presence::Absent;
    fs::directory_iterator entries(path, error);
    if (error) return error == std::errc::not_a_directory ? Presence::Absent : Presence::Unknown;
    return entries != fs::directory_iterator() ? Presence::Present : Presence::Absent;
}

Status HostFileSystem::DeletePath(const std::wstring& path, ListingScope scope) {
    const Presence presence = LookUp(path, scope);
    if (presence == Presence::Unknown) return ErrorStatus(std::errc::io_error);
    if (presence == Presence::Absent) return Status::Ok();
    std::error_code error;
    const fs::path target = ToPath(path);
    if (scope == ListingScope::FilesAndFolders && !fs::is_directory(target, error)) {
        return ErrorStatus(std::errc::not_a_directory);
    }
    if (!fs::remove(target, error) || error) return ErrorStatus(error, std::errc::no_such_file_or_directory);
    return Status::Ok();
}

Status HostFileSystem::RenamePath(const std::wstring& from, const std::wstring& to) {
    std::error_code error;
    // Like Windows, never replace what is already there.
    if (fs::exists(fs::symlink_status(ToPath(to), error))) return ErrorStatus(std::errc::file_exists);
    fs::rename(ToPath(from), ToPath(to), error);
    return error ? ErrorStatus(error) : Status::Ok();
}

Status HostFileSystem::RenameReplacing(const std::wstring& from, const std::wstring& to) {
    std::error_code error;
    // Only a file replaces a file; the rename itself is one step.
    if (!fs::is_regular_file(ToPath(from), error)) return ErrorStatus(error, std::errc::no_such_file_or_directory);
    if (fs::is_directory(ToPath(to), error)) return ErrorStatus(std::errc::is_a_directory);
    fs::rename(ToPath(from), ToPath(to), error);
    return error ? ErrorStatus(error) : Status::Ok();
}

LinkState HostFileSystem::LookAtLink(const std::wstring& path) {
    // A symbolic link is what the host has of Windows' reparse points.
    std::error_code error;
    const fs::file_status status = fs::symlink_status(ToPath(path), error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
        return LinkState::Unknown;
    }
    return fs::is_symlink(status) ? LinkState::Link : LinkState::NotALink;
}

Status HostFileSystem::CreateFolder(const std::wstring& path) {
    std::error_code error;
    if (!fs::create_directory(ToPath(path), error)) return ErrorStatus(error, std::errc::file_exists);
    return Status::Ok();
}

Result<std::unique_ptr<ReadableFile>> HostFileSystem::OpenForReading(const std::wstring& path) {
    const fs::path target = ToPath(path);
    std::error_code error;
    if (fs::is_directory(target, error)) return ErrorStatus(std::errc::is_a_directory);
    std::FILE* file = Open(target, "rb");
    if (file == nullptr) return ErrnoStatus(errno);
    const auto size = fs::file_size(target, error);
    return std::unique_ptr<ReadableFile>(
        std::make_unique<HostReadableFile>(file, error ? -1 : static_cast<std::int64_t>(size)));
}

Result<std::unique_ptr<WritableFile>> HostFileSystem::CreateForWriting(const std::wstring& path) {
    std::FILE* file = Open(ToPath(path), "wb");
    if (file == nullptr) return ErrnoStatus(errno);
    return std::unique_ptr<WritableFile>(std::make_unique<HostWritableFile>(file));
}

}  // namespace pellarine::host
