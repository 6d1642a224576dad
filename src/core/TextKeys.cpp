#include "core/TextKeys.h"

#include <algorithm>

#include "core/Languages.h"

namespace pellarine::text {
namespace {

enum class Since { KeyTable, Added };

struct KeyRow {
    std::wstring_view key;  // empty for a piece its message does not have
    Since since;
};

// The rows of core/TextKeys.def, a message's title and each of its pieces a row of its own.
// clang-format off
constexpr KeyRow kKeyRows[] = {
#define PELLARINE_TEXT_KEY(name, key, since) {name, Since::since},
#define PELLARINE_TEXT_MESSAGE(name, key, pieces, since) \
    {name.title, Since::since}, {name.text, Since::since}, {name.text2, Since::since}, {name.text3, Since::since},
#include "core/TextKeys.def"
#undef PELLARINE_TEXT_MESSAGE
#undef PELLARINE_TEXT_KEY
};
// clang-format on

// The original key table names the first six languages; a language added later is an added key.
constexpr std::size_t kKeyTableLanguageCount = 6;
static_assert(kLanguageCount >= kKeyTableLanguageCount);

// The rows' keys (only the original key table's when `keyTableOnly`), then the names of the first
// `languages` languages.
std::vector<std::wstring_view> RowKeys(bool keyTableOnly, std::size_t languages) {
    std::vector<std::wstring_view> keys;
    for (const KeyRow& row : kKeyRows) {
        if (row.key.empty() || (keyTableOnly && row.since != Since::KeyTable)) continue;
        keys.push_back(row.key);
    }
    for (std::size_t k = 0; k < languages; ++k) keys.push_back(kMystLanguages[k].textKey);
    return keys;
}

}  // namespace

std::vector<std::wstring_view> AllTextKeys() { return RowKeys(false, kLanguageCount); }

std::vector<std::wstring_view> KeyTableKeys() { return RowKeys(true, kKeyTableLanguageCount); }

std::vector<std::wstring_view> AddedKeys() {
    const std::vector<std::wstring_view> table = KeyTableKeys();
    std::vector<std::wstring_view> added = AllTextKeys();
    std::erase_if(added, [&](std::wstring_view key) { return std::ranges::find(table, key) != table.end(); });
    return added;
}

bool IsAddedKey(std::wstring_view key) {
    static const std::vector<std::wstring_view> added = AddedKeys();
    return std::ranges::find(added, key) != added.end();
}

}  // namespace pellarine::text
