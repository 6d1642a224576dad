#pragma once
// The UTF-16 little-endian text of a journal page, decoded piece by piece as it is read.

#include <cstddef>
#include <string>

namespace pellarine {

// Turns UTF-16 little-endian bytes into program text piece by piece: line feeds get a carriage return
// in front, and a surrogate pair split between two pieces is joined.
class PageTextDecoder {
public:
    // `count` is even; an odd last byte is ignored.
    std::wstring Decode(const char* bytes, std::size_t count);

    // What is still held back at the end of the text.
    std::wstring Finish();

private:
    void Put(char16_t unit, std::wstring& text);

    char16_t pendingHigh_ = 0;
};

// UTF-16 little-endian bytes (an even count) appended as they are.
void AppendUtf16Units(const char* bytes, std::size_t count, std::u16string& units);

}  // namespace pellarine
