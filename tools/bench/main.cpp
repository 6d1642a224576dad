// pellarine-bench: how the journal extraction compares with the least any extraction has to do.
//  1. A savegame of many pages (text and small picture each; 20,000 natively, 2,000 in the Windows
//     build under Wine) is extracted, and the same files are written again straight from memory with
//     WriteJournalFile, through the same file system; the ratio of the two times is printed.
//  2. Natively: a savegame holding one picture of 1 GiB (and one of 1 MiB) is extracted in a child
//     process; the child's peak memory shows whether it grows with the picture.
// Not a test: it only reports. Build it without sanitizers (tools/bench.sh).
//
//   pellarine-bench [FOLDER [PAGES]]

#ifdef _WIN32
#include "platform/Win32Services.h"
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/JournalReader.h"
#include "core/Services.h"
#include "host/HostServices.h"
#include "support/PageFileWriter.h"
#include "support/SavegameBuilder.h"

namespace {

namespace fs = std::filesystem;
using namespace pellarine;
using Clock = std::chrono::steady_clock;

#ifdef _WIN32
constexpr int kDefaultPages = 2000;
#else
constexpr int kDefaultPages = 20000;
#endif

JournalPatterns Patterns() {
    return {ParseFileNamePattern(L"image<3>.jpg").pattern, ParseFileNamePattern(L"page<3>.txt").pattern};
}

std::u16string PageText(int page) {
    std::string text = "Page " + std::to_string(page) +
                       ": The Tomahna pods hum softly.\nYeesha's drawings lie scattered on the desk,\n"
                       "and the Serenia lake glows beyond the windows. Sirrus and Achenar are gone.\n";
    return std::u16string(text.begin(), text.end());
}

std::string PagePicture(int page) {
    std::string bytes(2048 + page % 1024, '\0');
    bytes[0] = '\xFF', bytes[1] = '\xD8';
    for (std::size_t i = 2; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 31 + page) & 0xFF);
    return bytes;
}

void Fresh(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

// Through the installed file system: the Win32 one in the Windows build, the host one natively.
JournalOutcome ExtractFile(const fs::path& savegame, const fs::path& out) {
    FileSystem& files = *CurrentServices().files;
    const ReopenSavegame reopen = [&] { return files.OpenForReading(savegame.wstring()).TakeOr(nullptr); };
    return ReadJournal(reopen(), reopen, out.wstring(), Patterns(), files,
                       Windows1252(), nullptr);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void ManyPages(const fs::path& work, int pages) {
    SavegameBuilder builder;
    for (int page = 1; page <= pages; ++page) builder.Page(PageText(page), PagePicture(page));
    builder.End();
    const fs::path savegame = work / "many.m4s";
    std::ofstream(savegame, std::ios::binary).write(builder.bytes().data(), static_cast<std::streamsize>(builder.bytes().size()));

    // The same files, as they end up on disk, held in memory.
    std::vector<std::string> texts, pictures;
    for (int page = 1; page <= pages; ++page) {
        std::wstring text;
        for (char16_t unit : PageText(page)) {
            if (unit == u'\n') text.push_back(L'\r');
            text.push_back(static_cast<wchar_t>(unit));
        }
        texts.push_back(Windows1252().Encode(text));
        pictures.push_back(PagePicture(page));
    }

    const JournalPatterns patterns = Patterns();
    std::vector<double> extract, baseline;
    const auto runExtraction = [&] {
        Fresh(work / "a");
        const auto start = Clock::now();
        const JournalOutcome outcome = ExtractFile(savegame, work / "a");
        extract.push_back(Seconds(Clock::now() - start));
        return outcome.result == JournalResult::Extracted && outcome.pages == pages;
    };
    const auto runBaseline = [&] {
        Fresh(work / "b");
        const auto start = Clock::now();
        bool written = true;
        for (int page = 1; page <= pages; ++page) {
            written = WriteJournalFile(texts[page - 1], (work / "b").wstring(), page, patterns.TextPattern).ok() && written;
            written = WriteJournalFile(pictures[page - 1], (work / "b").wstring(), page, patterns.ImagePattern).ok() && written;
        }
        baseline.push_back(Seconds(Clock::now() - start));
        return written;
    };
    // Alternating which goes first, so neither always finds the disk cache warmed by the other.
    for (int round = 0; round < 5; ++round) {
        if ((round % 2 == 0 && !runBaseline()) || !runExtraction() || (round % 2 == 1 && !runBaseline())) {
            std::printf("extraction or the baseline's writing failed\n");
            return;
        }
    }
    std::sort(extract.begin(), extract.end());
    std::sort(baseline.begin(), baseline.end());
    std::printf("%d pages (%.1f MB savegame): extraction %.3f s, writing from memory %.3f s (medians of 5)\n",
                pages, builder.bytes().size() / 1e6, extract[2], baseline[2]);
    std::printf("ratio extraction / writing from memory: %.2f\n", extract[2] / baseline[2]);
}

#ifndef _WIN32
// A savegame with one picture of `size` bytes, written piece by piece.
void WriteOnePictureSavegame(const fs::path& path, std::int64_t size) {
    std::ofstream out(path, std::ios::binary);
    const std::string header = SavegameBuilder().Int32(0).Byte(1).Int32(static_cast<std::int32_t>(size)).bytes();
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::string chunk(1 << 20, '\x5A');
    for (std::int64_t left = size; left > 0; left -= static_cast<std::int64_t>(chunk.size())) {
        out.write(chunk.data(), static_cast<std::streamsize>(std::min<std::int64_t>(left, chunk.size())));
    }
    const std::string end = SavegameBuilder().Byte(0).End().bytes().substr(18614);
    out.write(end.data(), static_cast<std::streamsize>(end.size()));
}

// Peak resident memory, in MiB, of a child process that extracts the savegame.
double PeakMemoryOfExtraction(const fs::path& savegame, const fs::path& out) {
    Fresh(out);
    const pid_t child = fork();
    if (child == 0) {
        const JournalOutcome outcome = ExtractFile(savegame, out);
        _exit(outcome.result == JournalResult::Extracted ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("extraction of %s failed\n", savegame.c_str());
    return usage.ru_maxrss / 1024.0;
}

void OneLargePicture(const fs::path& work) {
    const std::int64_t small = 1 << 20, large = std::int64_t{1} << 30;
    WriteOnePictureSavegame(work / "small.m4s", small);
    WriteOnePictureSavegame(work / "large.m4s", large);
    const double smallPeak = PeakMemoryOfExtraction(work / "small.m4s", work / "c");
    fs::remove_all(work / "c");
    const double largePeak = PeakMemoryOfExtraction(work / "large.m4s", work / "c");
    const auto written = fs::file_size(work / "c" / "image001.jpg");
    std::printf("peak memory extracting one 1 MiB picture: %.1f MiB\n", smallPeak);
    std::printf("peak memory extracting one 1 GiB picture: %.1f MiB (picture written: %llu bytes)\n", largePeak,
                static_cast<unsigned long long>(written));
    fs::remove(work / "large.m4s");
    fs::remove_all(work / "c");
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    win32::InstallWin32Services();
    std::printf("Windows build, %d-bit\n", static_cast<int>(sizeof(void*) * 8));
#else
    host::InstallHostServices();
#endif
    const fs::path work = argc > 1 && argv[1][0] != '\0' ? fs::path(argv[1]) : fs::temp_directory_path() / "pellarine-bench";
    const int pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultPages;
    fs::create_directories(work);
#ifndef _WIN32
    // The memory figures first, while this process is still small: the child inherits its pages.
    OneLargePicture(work);
#endif
    ManyPages(work, pages);
    fs::remove_all(work);
    return 0;
}
