// libFuzzer target for the installer's run record, which any user who may write to the game's data
// folder can put there: whatever its bytes, a reading never fails hard, a whole record names only
// language folders and the run's own names of their game files, and it reads back as it was written.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/RunRecord.h"

namespace {

using namespace pellarine;

bool InALanguageFolder(const std::wstring& name) {
    const std::size_t slash = name.find(L'\\');
    return slash != std::wstring::npos && IsLanguageFolderName(name.substr(0, slash)) &&
           name.find(L'\\', slash + 1) == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

bool NamesOnlyItsOwn(const RunRecord& record) {
    for (const std::wstring& folder : record.folders)
        if (!IsLanguageFolderName(folder)) return false;
    for (const RecordedAdd& add : record.adds)
        if (!InALanguageFolder(add.file) || !InALanguageFolder(add.copy) || (!add.kept.empty() && !InALanguageFolder(add.kept)))
            return false;
    for (const RecordedRemoval& removal : record.removals)
        if (!InALanguageFolder(removal.file) || !InALanguageFolder(removal.aside)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RecordReading reading = ReadRunRecord(bytes);
    if (reading.state == RecordState::OtherKind) return 0;
    // What still reads of a damaged record is named in a box, and its set-aside files get their
    // names back: it too names nothing but the run's own.
    if (!NamesOnlyItsOwn(reading.record)) std::abort();
    if (reading.state != RecordState::Whole) return 0;
    const RecordReading again = ReadRunRecord(FormatRunRecord(reading.record));
    if (again.state != RecordState::Whole || FormatRunRecord(again.record) != FormatRunRecord(reading.record))
        std::abort();
    return 0;
}
