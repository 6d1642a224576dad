#pragma once
// The journal as a book: one HTML page that shows every journal page in order (its number, its
// picture, its text) and reads in any browser. It needs no network and holds no script; every text
// is escaped, and texts are written as UTF-8, so no character of a page is lost. Its
// Content-Security-Policy allows only its own pictures (by URL-escaped relative name) and its
// inline style; printed, each journal page takes a sheet; a book cut short says so at its end.

#include <string>
#include <string_view>
#include <vector>

#include "core/JournalPage.h"

namespace pellarine {

class LanguageTable;

enum class JournalBookEnd {
    Complete,  // the journal was read to its closing entry
    CutShort,  // the savegame ended or was damaged before it: the book says so at its end
};

// The book's own words (the page texts are the player's).
struct JournalBookTexts {
    std::wstring language;      // of these texts, as an HTML language tag ("en")
    std::wstring title;         // "Myst IV journal"
    std::wstring pageHeading;   // "Page", followed by a blank and the number
    std::wstring pictureAlt;    // "Picture of page", followed by a blank and the number
    std::wstring cutShortNote;  // the note at the end of a book that was cut short
};

// The book's words in a language file's table (its journal_book_* keys; those a file lacks are the
// built-in English ones, as for every key added since the original key table).
JournalBookTexts JournalBookTextsOf(const LanguageTable& table);

// The whole HTML text of the book, in UTF-8. `savegameName` is shown under the title. A picture is
// referred to by its file name alone, so the folder can be moved; characters HTML cannot hold
// (control characters other than tabs and line ends, unpaired surrogates) are shown as U+FFFD.
std::string JournalBookHtml(const std::vector<JournalPage>& pages, JournalBookEnd end, const JournalBookTexts& texts,
                            std::wstring_view savegameName);

}  // namespace pellarine
