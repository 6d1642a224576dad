#pragma once
// The system's single-byte code page: the language file, page texts and registry strings pass through it.

#include <string>
#include <string_view>

namespace pellarine {

class CodePage {
public:
    virtual ~CodePage() = default;
    virtual std::wstring Decode(std::string_view bytes) const = 0;
    // Characters the code page lacks become '?'.
    virtual std::string Encode(std::wstring_view text) const = 0;
};

// Windows-1252, decoded exactly (0x80 to 0x9F included); the code page of the native build.
const CodePage& Windows1252();

}  // namespace pellarine
