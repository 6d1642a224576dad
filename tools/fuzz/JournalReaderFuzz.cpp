// libFuzzer target for the savegame journal reader. An input whose first byte is odd is the whole
// savegame; otherwise its next five bytes are the length fields A to E of a well-formed header and
// the rest is the journal, so the fuzzer spends its time on the page entries.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/CodePage.h"
#include "core/DiscardingFileSystem.h"
#include "core/JournalReader.h"
#include "support/MemoryFile.h"
#include "support/SavegameBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pellarine;
    if (size < 6) return 0;
    std::string savegame;
    if (data[0] & 1) {
        savegame.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        SavegameHeader header;
        for (int i = 0; i < 5; ++i) header.lengths[i] = data[1 + i];
        savegame = SavegameBuilder(header).bytes();
        savegame.append(reinterpret_cast<const char*>(data + 6), size - 6);
    }

    static const JournalPatterns patterns{ParseFileNamePattern(L"image<3>.jpg").pattern,
                                          ParseFileNamePattern(L"page<3>.txt").pattern};
    DiscardingFileSystem files;
    const ReopenSavegame reopen = [&] { return std::make_unique<MemoryFile>(savegame); };
    std::int32_t lastProgress = -2;
    const JournalOutcome outcome =
        ReadJournal(std::make_unique<MemoryFile>(savegame), reopen, L"out", patterns, files, Windows1252(),
                    [&](std::int32_t done) {
                        if (done != lastProgress + 1) std::abort();  // -1, then 0, 1, 2, ...
                        lastProgress = done;
                    });

    // Every page file comes from bytes of the savegame: a text grows by at most its line feeds.
    if (outcome.pages < 0 || outcome.pages > std::max(lastProgress, 0)) std::abort();
    if (files.bytesWritten > static_cast<std::int64_t>(savegame.size())) std::abort();
    return 0;
}
