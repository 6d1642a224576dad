#pragma once
// Paths to files of the source tree (fixtures in tests/data, the shipped resources), as the
// program writes paths. Under Wine the source tree is reached through drive Z:.

#include <string>
#include <string_view>

namespace pellarine::testing {

inline std::wstring SourcePath(std::string_view relative) {
    const std::string full = std::string(PELLARINE_SOURCE_DIR) + "/" + std::string(relative);
    std::wstring path(full.begin(), full.end());
#ifdef _WIN32
    for (wchar_t& ch : path) {
        if (ch == L'/') ch = L'\\';
    }
    path = L"Z:" + path;
#endif
    return path;
}

}  // namespace pellarine::testing
