#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "core/CodePage.h"
#include "core/LanguageFile.h"
#include "host/HostFileSystem.h"
#include "support/SourceFiles.h"

namespace pellarine {
namespace {

// Every key the program asks GetText for.
const wchar_t* const kProgramKeys[] = {
    L"main_tab_welcome", L"main_tab_lang", L"main_tab_journal", L"main_label_welcome", L"main_label_website",
    L"main_frame_lang", L"common_lang_german", L"common_lang_english", L"common_lang_french",
    L"common_lang_spanish", L"common_lang_italian", L"common_lang_dutch", L"main_button_runuru",
    L"main_button_runuu", L"main_button_config", L"main_button_runmyst4", L"main_frame_journal",
    L"main_button_browse", L"main_button_extract", L"main_label_savegamepath", L"main_label_extractdir",
    L"main_label_imagefileformat", L"main_label_textfileformat", L"main_label_formatinfo", L"main_label_version",
    L"ddialog_info", L"fdialog_title", L"fdialog_fileformat", L"extract_status_check",
    L"msg_error_invalidpath/s1", L"msg_error_invalidpath/s2", L"msg_error_invalidpath/t",
    L"extract_status_search", L"extract_status_extract", L"msg_error_invaliddata/s", L"msg_error_invaliddata/t",
    L"msg_info_extractdone/s1", L"msg_info_extractdone/s2", L"msg_info_extractdone/t",
    L"msg_error_missingplaceholder/s1", L"msg_error_missingplaceholder/s2", L"msg_error_missingplaceholder/t",
    L"msg_error_undefinedvalue/s1", L"msg_error_undefinedvalue/s2", L"msg_error_undefinedvalue/t",
    L"msg_error_invalidchar/s1", L"msg_error_invalidchar/s2", L"msg_error_invalidchar/t",
    L"config_title", L"config_label_info", L"config_button_start", L"config_button_cancel",
    L"config_status_calctasks", L"msg_error_mystrunning/s", L"msg_error_mystrunning/t",
    L"msg_info_lowdiskspace/s1", L"msg_info_lowdiskspace/s2", L"msg_info_lowdiskspace/t",
    L"config_status_searchfor", L"msg_info_changedvd/s1", L"msg_info_changedvd/s2", L"msg_info_changedvd/t",
    L"config_status_copyfile", L"config_status_uninstall",
    L"msg_error_renamefolder/t", L"msg_error_renamefolder/s1", L"msg_error_renamefolder/s2",
    L"msg_error_restorefolder/t", L"msg_error_restorefolder/s1", L"msg_error_restorefolder/s2",
    L"msg_error_savelanguage/t", L"msg_error_savelanguage/s1", L"msg_error_savelanguage/s2",
    L"msg_error_gamefolder/t", L"msg_error_gamefolder/s1", L"msg_error_gamefolder/s2",
    L"msg_error_gamestart/t", L"msg_error_gamestart/s1", L"msg_error_gamestart/s2",
    L"msg_error_copyfailed/t", L"msg_error_copyfailed/s1", L"msg_error_copyfailed/s2", L"msg_error_copyread/s",
    L"msg_error_copylength/s", L"msg_error_deletefailed/t", L"msg_error_deletefailed/s1",
    L"msg_error_deletefailed/s2", L"msg_error_foldernotremoved/t", L"msg_error_foldernotremoved/s1",
    L"msg_error_foldernotremoved/s2",
    L"msg_error_patterntoolong/s1", L"msg_error_patterntoolong/s2", L"msg_error_patterntoolong/t",
    L"msg_error_readsavegame/s", L"msg_error_readsavegame/t", L"msg_error_damagedsavegame/s1",
    L"msg_error_damagedsavegame/s2", L"msg_error_damagedsavegame/t", L"msg_error_writepagefile/s",
    L"msg_error_writepagefile/t",
    L"msg_error_copyfailed/s3", L"msg_error_restorefile/t", L"msg_error_restorefile/s1",
    L"msg_error_restorefile/s2",
    L"msg_error_renamefolder/s3", L"msg_error_savelanguage/s3", L"msg_error_copyname/s", L"msg_error_takeback/t",
    L"msg_error_takeback/s", L"msg_error_foldernotremoved/s3", L"msg_error_savegameoverwrite/t",
    L"msg_error_savegameoverwrite/s",
};

struct ShippedFile {
    std::string bytes;
    std::map<std::wstring, std::wstring> texts;  // key -> text
    std::vector<std::wstring> duplicates;
};

ShippedFile Read(const char* language) {
    const std::wstring path = testing::SourcePath(std::string("resources/lang/") + language + "/Language.ini");
    std::ifstream in(host::ToHostPath(path), std::ios::binary);
    ShippedFile file;
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const LanguageTable table = ParseLanguageFile(Windows1252().Decode(file.bytes));
    for (std::size_t line = 0; line < table.LineCount(); ++line) {
        LanguageEntry entry = table.EntryAt(line);
        if (entry.Key.empty()) continue;
        if (!file.texts.emplace(entry.Key, entry.Text).second) file.duplicates.push_back(entry.Key);
    }
    return file;
}

// The first byte that is a lone CR or LF, another control character, or one of the five bytes
// Windows-1252 leaves undefined (a file written in another encoding); npos when there is none.
std::size_t FirstFault(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool crLf = byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        const bool lfAfterCr = byte == '\n' && i > 0 && bytes[i - 1] == '\r';
        if (byte < 0x20 && !crLf && !lfAfterCr) return i;
        if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) return i;
    }
    return std::string::npos;
}

TEST(ShippedLanguageFiles, EachHasEveryKeyOnceInCrLfWindows1252) {
    const ShippedFile english = Read("en");
    for (const char* language : {"en", "de", "fr"}) {
        SCOPED_TRACE(language);
        const ShippedFile file = Read(language);
        ASSERT_FALSE(file.bytes.empty());
        EXPECT_TRUE(file.duplicates.empty()) << ::testing::PrintToString(file.duplicates);
        EXPECT_EQ(FirstFault(file.bytes), std::string::npos) << "fault at byte " << FirstFault(file.bytes);
        EXPECT_NE(file.bytes.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
        for (const wchar_t* key : kProgramKeys) {
            const auto found = file.texts.find(key);
            ASSERT_NE(found, file.texts.end()) << ::testing::PrintToString(std::wstring(key));
            EXPECT_FALSE(found->second.empty()) << ::testing::PrintToString(std::wstring(key));
        }
        std::set<std::wstring> keys, englishKeys;
        for (const auto& [key, text] : file.texts) keys.insert(key);
        for (const auto& [key, text] : english.texts) englishKeys.insert(key);
        EXPECT_EQ(keys, englishKeys) << "every language has the same keys as English";
        EXPECT_NE(file.texts.at(L"main_label_formatinfo").find(L"<n>"), std::wstring::npos);
        EXPECT_NE(file.texts.at(L"main_label_formatinfo").find(L"<3>"), std::wstring::npos);
    }
}

}  // namespace
}  // namespace pellarine
