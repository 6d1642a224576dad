/*
 * Turns a Win32 error number into readable text and wraps that text in a failed Status.
 */
#include "platform/Win32Error.h"

#include <string>

namespace pellarine::win32 {

std::wstring ErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length != 0 && buffer != nullptr) {
        text.assign(buffer, length);
        // System messages end in a line break, so "Access is denied.\r\n" for error 5 becomes
        // "Access is denied. (5)"; without a message only "(5)" is left.
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
            text.pop_back();
        }
    }
    if (buffer != nullptr) LocalFree(buffer);
    if (!text.empty()) text += L' ';
    text += L"(" + std::to_wstring(error) + L")";
    return text;
}

Status FailureStatus(DWORD error) {
    return Status::Failed(ErrorText(error));
}

}  // namespace pellarine::win32
