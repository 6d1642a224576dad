#pragma once
// One journal page as the reader saw it, for whoever wants more than the page files (the journal book).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pellarine {

struct JournalPage {
    std::int32_t number = 0;
    std::optional<std::u16string> text;          // UTF-16 exactly as the savegame holds it
    std::optional<std::wstring> pictureFileName;  // the picture file's name in the target folder

    bool operator==(const JournalPage&) const = default;
};

// Called once for each page whose files were all written, in page order. A page's text is only held
// in memory whole when an observer is given.
using JournalPageObserver = std::function<void(const JournalPage&)>;

}  // namespace pellarine
