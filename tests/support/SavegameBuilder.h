#pragma once
// Writes savegames in the layout the journal reader reads, for the savegame maker, the tests, the
// fuzzing corpus and the benchmark. The skipped regions are filled with a non-zero byte, so a reader
// that reads from the wrong place finds nonsense rather than zeros.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pellarine {

struct SavegameHeader {
    std::string magic = "ubi/b0-l";
    std::int32_t version = 3;
    std::array<std::int32_t, 5> lengths = {};  // A to E; must not be negative here
};

// The byte offset where the journal of a savegame with these length fields begins.
std::int64_t JournalOffset(const std::array<std::int32_t, 5>& lengths);

class SavegameBuilder {
public:
    explicit SavegameBuilder(const SavegameHeader& header = {});

    // One page: a text (UTF-16 code units), a picture, or both.
    SavegameBuilder& Page(std::optional<std::u16string_view> text, std::optional<std::string_view> picture);
    // The empty entry that closes the journal.
    SavegameBuilder& End();

    // Raw pieces, for entries no savegame of the game would hold.
    SavegameBuilder& Int32(std::int32_t value);
    SavegameBuilder& Byte(std::uint8_t value);
    SavegameBuilder& Bytes(std::string_view bytes);
    SavegameBuilder& Text(std::u16string_view text);  // UTF-16 little-endian, no length

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// UTF-8 to UTF-16, for page texts written by people.
std::u16string Utf16FromUtf8(std::string_view text);

}  // namespace pellarine
