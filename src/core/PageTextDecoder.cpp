/*
 * Turns pairs of bytes into UTF-16 units and passes them one at a time through Put, which holds
 * back a high surrogate until the next unit arrives. That unit may come in a later Decode call, so
 * one decoder serves one text, and Finish must follow the last piece.
 */
#include "core/PageTextDecoder.h"

namespace pellarine {
namespace {

char16_t UnitAt(const char* bytes, std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
}

}  // namespace

std::wstring PageTextDecoder::Decode(const char* bytes, std::size_t count) {
    std::wstring text;
    // One character for two bytes, plus room for a line feed in every eight units.
    text.reserve(count / 2 + count / 16);
    for (std::size_t i = 0; i + 1 < count; i += 2) Put(UnitAt(bytes, i), text);
    return text;
}

std::wstring PageTextDecoder::Finish() {
    std::wstring text;
    if (pendingHigh_ != 0) text.push_back(static_cast<wchar_t>(pendingHigh_));
    pendingHigh_ = 0;
    return text;
}

void PageTextDecoder::Put(char16_t unit, std::wstring& text) {
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (pendingHigh_ != 0) {
        if (low) {
            if constexpr (sizeof(wchar_t) == 2) {
                text.push_back(static_cast<wchar_t>(pendingHigh_));
                text.push_back(static_cast<wchar_t>(unit));
            } else {
                // For example 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                text.push_back(static_cast<wchar_t>(0x10000 + ((pendingHigh_ - 0xD800) << 10) + (unit - 0xDC00)));
            }
            pendingHigh_ = 0;
            return;
        }
        // The held unit has no partner and goes out alone; the current unit is then handled afresh
        // and may itself be held.
        text.push_back(static_cast<wchar_t>(pendingHigh_));
        pendingHigh_ = 0;
    }
    if (high) {
        pendingHigh_ = unit;
        return;
    }
    if (unit == u'\n') text.push_back(L'\r');
    text.push_back(static_cast<wchar_t>(unit));
}

void AppendUtf16Units(const char* bytes, std::size_t count, std::u16string& units) {
    for (std::size_t i = 0; i + 1 < count; i += 2) units.push_back(UnitAt(bytes, i));
}

}  // namespace pellarine
