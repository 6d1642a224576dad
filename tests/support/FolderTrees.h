#pragma once
// Folder trees as the fault tables compare them: files with their bytes, folders, and the parts of
// a Myst IV data folder that belong to each language.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Languages.h"
#include "host/HostFileSystem.h"
#include "support/MystLayout.h"

namespace pellarine::testing {

// A folder tree as it stands: each file by its path below the root ("data/xgerman/sound.m4b") with
// its content.
using FileTree = std::map<std::wstring, std::string>;

inline FileTree ReadTree(const std::wstring& folder) {
    namespace fs = std::filesystem;
    FileTree tree;
    const fs::path base = host::ToHostPath(folder);
    std::error_code error;
    if (!fs::exists(base, error)) return tree;
    for (auto it = fs::recursive_directory_iterator(base, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::wstring relative = it->path().lexically_relative(base).generic_wstring();
        std::string bytes(static_cast<std::size_t>(it->file_size(error)), '\0');
        std::ifstream(it->path(), std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        tree[relative] = std::move(bytes);
    }
    return tree;
}

inline std::vector<std::wstring> TreeDifferences(const FileTree& expected, const FileTree& actual) {
    std::vector<std::wstring> differences;
    for (const auto& [path, bytes] : expected) {
        const auto found = actual.find(path);
        if (found == actual.end()) differences.push_back(L"missing " + path);
        else if (found->second != bytes) differences.push_back(L"changed " + path);
    }
    for (const auto& [path, bytes] : actual)
        if (!expected.count(path)) differences.push_back(L"extra " + path);
    return differences;
}

// "german" for both "data/german/x" and "data/xgerman/x"; the first folder piece for anything else.
inline std::wstring LanguageOfEntry(const std::wstring& path) {
    const std::size_t start = path.find(L'/') + 1;
    const std::size_t end = path.find(L'/', start);
    std::wstring folder = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    for (const wchar_t* name : kLanguageFolders)
        if (folder == std::wstring(L"x") + name) return name;
    return folder;
}

// The language folders (or files in their place) that carry the plain name.
inline std::set<std::wstring> PlainNamed(const std::wstring& dataFolder) {
    std::set<std::wstring> plain;
    for (const wchar_t* name : kLanguageFolders) {
        std::error_code ignored;
        if (std::filesystem::exists(host::ToHostPath(dataFolder + L"\\" + name), ignored)) plain.insert(name);
    }
    return plain;
}

// Every entry name of the data folder, folders with a slash.
inline std::set<std::wstring> DataEntries(const std::wstring& dataFolder) {
    std::set<std::wstring> entries;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(host::ToHostPath(dataFolder), ignored))
        entries.insert(entry.path().filename().wstring() + (entry.is_directory() ? L"/" : L""));
    return entries;
}

// Files of a Myst IV folder keyed by their language rather than their folder's name ("german|
// sound.m4b" for "data/xgerman/sound.m4b", "german|" for a file "data/german"), so that renames do
// not count.
inline std::multiset<std::pair<std::wstring, std::string>> FilesByLanguage(const FileTree& tree) {
    std::multiset<std::pair<std::wstring, std::string>> files;
    for (const auto& [path, bytes] : tree) {
        const std::size_t folderEnd = path.find(L'/', 5);
        files.insert(
            {LanguageOfEntry(path) + L"|" + (folderEnd == std::wstring::npos ? L"" : path.substr(folderEnd + 1)),
             bytes});
    }
    return files;
}

inline bool IsGameFile(const std::wstring& name) { return name == L"sound.m4b" || name == L"data.m4b"; }

// A folder tree as it stands: its files with their bytes and its folders, by their paths below
// the root ("data/xgerman/sound.m4b", "data/xgerman").
struct TreeState {
    FileTree files;
    std::set<std::wstring> folders;
    bool operator==(const TreeState&) const = default;
};

inline TreeState ReadTreeState(const std::wstring& folder) {
    namespace fs = std::filesystem;
    TreeState state{ReadTree(folder), {}};
    const fs::path base = host::ToHostPath(folder);
    std::error_code error;
    if (!fs::exists(base, error)) return state;
    for (auto it = fs::recursive_directory_iterator(base, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_directory()) state.folders.insert(it->path().lexically_relative(base).generic_wstring());
    return state;
}

// What LanguageOfPath gives for a path outside every language folder: one past the languages, so
// that the indices up to it and with it stand for every part of a tree.
inline constexpr std::size_t kNotALanguage = kLanguageCount;

// The index of the language whose folder (enabled or disabled) holds `path`, or kNotALanguage for
// anything else (the data folder itself, the run record).
inline std::size_t LanguageOfPath(const std::wstring& path) {
    if (path.rfind(L"data/", 0) != 0) return kNotALanguage;
    const std::wstring language = LanguageOfEntry(path);
    const std::wstring folder =
        path.substr(5, path.find(L'/', 5) == std::wstring::npos ? std::wstring::npos : path.find(L'/', 5) - 5);
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (language == kLanguageFolders[i] && (folder == language || folder == L"x" + language)) return i;
    return kNotALanguage;
}

// The part of a tree that belongs to language `index` (kNotALanguage: the part outside every
// language folder).
inline TreeState PartOf(const TreeState& tree, std::size_t index) {
    TreeState part;
    for (const auto& [path, bytes] : tree.files)
        if (LanguageOfPath(path) == index) part.files[path] = bytes;
    for (const std::wstring& folder : tree.folders)
        if (LanguageOfPath(folder) == index) part.folders.insert(folder);
    return part;
}

// Every path in which two trees differ.
inline std::vector<std::wstring> StateDifferences(const TreeState& expected, const TreeState& actual) {
    std::vector<std::wstring> differences = TreeDifferences(expected.files, actual.files);
    for (const std::wstring& folder : expected.folders)
        if (!actual.folders.count(folder)) differences.push_back(L"missing folder " + folder);
    for (const std::wstring& folder : actual.folders)
        if (!expected.folders.count(folder)) differences.push_back(L"extra folder " + folder);
    return differences;
}

inline void WithoutGameFiles(TreeState& part) {
    std::erase_if(part.files,
                  [](const auto& entry) { return IsGameFile(entry.first.substr(entry.first.rfind(L'/') + 1)); });
}

}  // namespace pellarine::testing
