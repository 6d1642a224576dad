/*
 * Gives a test its own directory, which lives as long as its ScratchFolder object, and free
 * functions that fill it and read it back byte for byte. LoadKeyEchoLanguage joins the parts: it
 * writes Language.ini into the folder with WriteBytes, then passes its path to LoadLanguageFile.
 */
#pragma once
// Helpers for the journal tests: a scratch folder on disk, whole-file reads and writes, and a
// language file whose every text is its own key, so a recorded message shows which keys it used.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/LanguageFile.h"

namespace pellarine::testing {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device seed;
        // create_directories accepts a folder that already exists, so keeping two tests apart
        // rests on the two random numbers in the name.
        path_ = fs::temp_directory_path() / ("pellarine-journal-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code form does not throw filesystem_error, which would end the program if it
        // left a destructor. A folder that cannot be removed stays behind.
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }
    std::wstring wpath() const { return path_.wstring(); }
    fs::path operator/(std::string_view name) const { return path_ / name; }

private:
    fs::path path_;
};

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT leaves only this function; the caller goes on.
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const fs::path& path) {
    // A missing file reads as an empty string, so check FileNames to tell it from an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file name in the folder, sorted.
inline std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so without sorting a comparison with a list could
    // fail by chance.
    std::sort(names.begin(), names.end());
    return names;
}

// Loads a language file in which each key's text is the key itself.
inline void LoadKeyEchoLanguage(const ScratchFolder& folder, std::initializer_list<const char*> keys) {
    std::string content;
    // The slash in a key is written as it stands, for example
    // msg_info_extractdone/t=msg_info_extractdone/t.
    for (const char* key : keys) content += std::string(key) + "=" + key + "\r\n";
    WriteBytes(folder / "Language.ini", content);
    LoadLanguageFile((folder.path() / "Language.ini").wstring());
}

// Has the type of LoadKeyEchoLanguage's second parameter, so it can be passed directly. A key left
// out here gets no line in the file.
inline constexpr std::initializer_list<const char*> kJournalKeys = {
    "extract_status_search",          "extract_status_extract",          "extract_status_check",
    "msg_info_extractdone/s1",        "msg_info_extractdone/s2",         "msg_info_extractdone/t",
    "msg_error_invaliddata/s",        "msg_error_invaliddata/t",         "msg_error_invalidpath/s1",
    "msg_error_invalidpath/s2",       "msg_error_invalidpath/t",         "msg_error_missingplaceholder/s1",
    "msg_error_missingplaceholder/s2", "msg_error_missingplaceholder/t", "msg_error_undefinedvalue/s1",
    "msg_error_undefinedvalue/s2",    "msg_error_undefinedvalue/t",      "msg_error_invalidchar/s1",
    "msg_error_invalidchar/s2",       "msg_error_invalidchar/t",         "msg_error_patterntoolong/s1",
    "msg_error_patterntoolong/s2",    "msg_error_patterntoolong/t",      "msg_error_readsavegame/s",
    "msg_error_readsavegame/t",       "msg_error_damagedsavegame/s1",    "msg_error_damagedsavegame/s2",
    "msg_error_damagedsavegame/t",    "msg_error_writepagefile/s",       "msg_error_writepagefile/t",
    "msg_error_savegameoverwrite/s",  "msg_error_savegameoverwrite/t",
};

}  // namespace pellarine::testing
