#pragma once
// A fresh folder in the temp folder for one test, removed with everything in it afterwards.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostFileSystem.h"

namespace pellarine::testing {

// An ASCII name from a table of cases, as the program writes names.
inline std::wstring Wide(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class TestFolder {
public:
    TestFolder() {
        static std::atomic<int> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = std::filesystem::temp_directory_path() /
                  ("pellarine-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder_);
#ifdef _WIN32
        path_ = folder_.wstring();
#else
        const std::string narrow = folder_.string();
        path_.assign(narrow.begin(), narrow.end());
#endif
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder as the program writes paths, without a trailing separator.
    const std::wstring& path() const { return path_; }
    // A path inside the folder; `relative` uses "\" as separator.
    std::wstring operator/(std::wstring_view relative) const { return path_ + L"\\" + std::wstring(relative); }

    void MakeFolder(std::wstring_view relative) const {
        std::filesystem::create_directories(host::ToHostPath(*this / relative));
    }
    // Creates the file and any missing folder on its way.
    void MakeFile(std::wstring_view relative, std::string_view bytes = "x") const {
        const std::filesystem::path file = host::ToHostPath(*this / relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    bool Exists(std::wstring_view relative) const {
        std::error_code ignored;
        return std::filesystem::exists(host::ToHostPath(*this / relative), ignored);
    }
    std::string ReadFile(std::wstring_view relative) const {
        std::ifstream in(host::ToHostPath(*this / relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names of the entries in the folder itself (or in a folder of it), sorted.
    std::vector<std::string> FileNames(std::wstring_view relative = {}) const {
        std::vector<std::string> names;
        const std::filesystem::path folder = relative.empty() ? folder_ : host::ToHostPath(*this / relative);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path folder_;
    std::wstring path_;
};

}  // namespace pellarine::testing
