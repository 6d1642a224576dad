// libFuzzer target for the file-name patterns: whatever is typed, a parse either fails with all
// fields empty or gives names that hold no character a file name must not hold.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/CodePage.h"
#include "core/FileNamePattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pellarine;
    const std::wstring pattern = Windows1252().Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    const PatternParse parse = ParseFileNamePattern(pattern);
    if (parse.failure != PatternFailure::None) {
        if (!parse.pattern.Prefix.empty() || !parse.pattern.Suffix.empty() || !parse.pattern.NumberFormat.empty()) {
            std::abort();
        }
        return 0;
    }
    for (std::int32_t page : {1, 7, 2147483647}) {
        const std::wstring name = PageFileName(parse.pattern, page);
        if (name.size() > kMaxFileNameLength) std::abort();
        if (name.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos) std::abort();
    }
    return 0;
}
