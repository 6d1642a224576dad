#include "platform/Win32CodePage.h"

#include <windows.h>

namespace pellarine::win32 {
namespace {

class AnsiCodePageImpl final : public CodePage {
public:
    std::wstring Decode(std::string_view bytes) const override {
        if (bytes.empty()) return {};
        const int size = static_cast<int>(bytes.size());
        const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
        std::wstring text(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), length);
        return text;
    }

    // A character the code page lacks becomes "?", never a look-alike ("\u0101" is not "a"). Code
    // pages that take neither the flag nor a default character (UTF-8 as the system code page)
    // are converted without them.
    std::string Encode(std::wstring_view text) const override {
        if (text.empty()) return {};
        const int size = static_cast<int>(text.size());
        DWORD flags = WC_NO_BEST_FIT_CHARS;
        const char* unknown = "?";
        int length = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, unknown, nullptr);
        if (length == 0) {
            flags = 0;
            unknown = nullptr;
            length = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, unknown, nullptr);
        }
        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (length > 0) WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(), length, unknown, nullptr);
        return bytes;
    }
};

}  // namespace

const CodePage& AnsiCodePage() {
    static const AnsiCodePageImpl codePage;
    return codePage;
}

}  // namespace pellarine::win32
