// libFuzzer target for the language file parser and the escape decoding.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/CodePage.h"
#include "core/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pellarine;
    const std::wstring content = Windows1252().Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    const LanguageTable table = ParseLanguageFile(content);

    // One entry per CR LF line; a key never holds the "=" that ended it.
    std::size_t lines = 1;
    for (std::size_t at = 0; (at = content.find(L"\r\n", at)) != std::wstring::npos; at += 2) ++lines;
    if (!content.empty() && table.LineCount() != lines) std::abort();
    for (std::size_t line = 0; line < table.LineCount(); ++line) {
        if (table.EntryAt(line).Key.find(L'=') != std::wstring::npos) std::abort();
    }
    // Decoding only ever shortens a text, apart from "<br>" (4 characters) becoming CR LF.
    if (DecodeLanguageText(content).size() > content.size()) std::abort();
    return 0;
}
