// pellarine-savegame-maker: writes a Myst IV savegame holding a given journal, for tests and the
// sandbox. The parts of the savegame the journal reader skips are filler.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/SavegameBuilder.h"

namespace {

namespace fs = std::filesystem;
using pellarine::SavegameBuilder;
using pellarine::SavegameHeader;

constexpr const char* kUsage =
    "Usage: pellarine-savegame-maker [--lengths A,B,C,D,E] [--page TEXT PICTURE]... OUTPUT\n"
    "\n"
    "Writes a savegame whose journal holds the pages given, in order, closed by an empty entry.\n"
    "  --lengths A,B,C,D,E  the five length fields in front of the journal (default 0,0,0,0,0)\n"
    "  --page TEXT PICTURE  one page: a UTF-8 text file and a picture file; \"-\" for none\n"
    "  --no-end             leaves out the closing empty entry\n";

// No value means the file could not be opened; an empty file gives an empty string instead.
std::optional<std::string> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the exit status 2, so that main can report and leave in one statement. Status 1 is kept
// for an output that cannot be written.
int Fail(const std::string& message) {
    std::fprintf(stderr, "pellarine-savegame-maker: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    SavegameHeader header;
    struct PageFiles { std::string text, picture; };
    std::vector<PageFiles> pages;
    bool closeJournal = true;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            // An option that lacks its values fails the test on argc, and its leading dash keeps
            // it from being taken as the output, so it ends in the usage text.
            return 0;
        } else if (arg == "--lengths" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            std::string item;
            for (std::size_t k = 0; k < header.lengths.size(); ++k) {
                // A short list stops here: "1,2,3" fails at k = 3, when nothing is left to read.
                if (!std::getline(list, item, ',')) return Fail("--lengths takes five numbers");
                try {
                    // stoi throws both for text without a number and for one too large for an int;
                    // both end in the same message.
                    header.lengths[k] = std::stoi(item);
                } catch (const std::exception&) {
                    return Fail("not a number: " + item);
                }
                if (header.lengths[k] < 0 || header.lengths[k] > 100'000'000) return Fail("length out of range: " + item);
            }
        } else if (arg == "--page" && i + 2 < argc) {
            pages.push_back({argv[i + 1], argv[i + 2]});
            // Steps over both values, so that a "-" standing for none is not parsed as an option.
            i += 2;
        } else if (arg == "--no-end") {
            closeJournal = false;
        } else if (!arg.empty() && arg[0] != '-' && output.empty()) {
            output = arg;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (output.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Input files are read only once the whole command line has been accepted, and the output is
    // opened after the last of them. A failure up to then leaves an existing output file
    // untouched.
    SavegameBuilder savegame(header);
    for (const PageFiles& page : pages) {
        // Both stay without a value for "-", which differs from an empty file, where the value is
        // present but empty.
        std::optional<std::u16string> text;
        std::optional<std::string> picture;
        if (page.text != "-") {
            const std::optional<std::string> utf8 = ReadWhole(fs::path(page.text));
            if (!utf8) return Fail("cannot read " + page.text);
            text = pellarine::Utf16FromUtf8(*utf8);
        }
        if (page.picture != "-") {
            picture = ReadWhole(fs::path(page.picture));
            if (!picture) return Fail("cannot read " + page.picture);
        }
        savegame.Page(text, picture);
    }
    // Must follow the last page, as the empty entry closes the journal.
    if (closeJournal) savegame.End();

    std::ofstream out(fs::path(output), std::ios::binary | std::ios::trunc);
    out.write(savegame.bytes().data(), static_cast<std::streamsize>(savegame.bytes().size()));
    // Closing flushes what is still buffered and so can fail itself. Testing the stream afterwards
    // covers opening, writing and closing at once.
    out.close();
    if (!out) {
        std::fprintf(stderr, "pellarine-savegame-maker: cannot write %s\n", output.c_str());
        return 1;
    }
    // The page count is that of the --page options, without the closing entry, while the byte
    // count covers the whole savegame.
    std::printf("%s: %zu pages, %zu bytes\n", output.c_str(), pages.size(), savegame.bytes().size());
    return 0;
}
