/*
 * Decides whether two paths name one file, by host identity when both exist and otherwise by
 * comparing their full paths.
 */
#include "host/HostProcessList.h"

#include <filesystem>
#include <system_error>

#include "host/HostFileSystem.h"

namespace pellarine::host {

bool HostProcessList::SameFile(const std::wstring& first, const std::wstring& second) {
    namespace fs = std::filesystem;
    const fs::path a = ToHostPath(first);
    const fs::path b = ToHostPath(second);
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error)) {
        const bool same = fs::equivalent(a, b, error);
        if (!error) return same;
    }
    // Tidies the text alone, without asking the disk, so "a/../b" equals "b" even when neither
    // exists.
    const fs::path fullA = fs::absolute(a, error).lexically_normal();
    const fs::path fullB = fs::absolute(b, error).lexically_normal();
    return !error && fullA == fullB;
}

}  // namespace pellarine::host
