#pragma once
// What the installer asks of the machine besides files: the running processes and free disk space.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellarine {

struct RunningProcess {
    // The process list's executable field, up to its first NUL (a bare file name on NT-family systems).
    std::wstring exeFile;
    // The executable's full path as the process itself reports it; empty when it cannot be asked.
    std::wstring imagePath;
};

class ProcessList {
public:
    virtual ~ProcessList() = default;
    // Every process running now; nothing when no snapshot could be taken.
    virtual std::optional<std::vector<RunningProcess>> Snapshot() = 0;
    // Whether two paths name the same file, however each is spelled: letter case, "/" or doubled
    // separators, short 8.3 names, another drive letter for the same disk. Two full paths of files
    // that exist are compared by the files' identity, others by their normalised full paths,
    // letter case aside. A path that is not a full one (a bare file name) is never resolved
    // against the current folder: it matches only the same text, letter case aside.
    virtual bool SameFile(const std::wstring& first, const std::wstring& second) = 0;
};

class DiskSpace {
public:
    virtual ~DiskSpace() = default;
    // Total free bytes on the disk of `root` ("c:\"), not only those free to this user; nothing
    // when the query fails.
    virtual std::optional<std::uint64_t> TotalFreeBytes(const std::wstring& root) = 0;
};

}  // namespace pellarine
