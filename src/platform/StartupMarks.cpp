#include "platform/StartupMarks.h"

#include <windows.h>

#include <cstdio>

namespace pellarine::win32 {
namespace {

struct Marks {
    HANDLE output = nullptr;  // nullptr: no marks are kept
    long long phases[kStartupPhaseCount] = {};
    long long fontsAndPictures = 0;
    int timing = 0;  // FontsAndPicturesTime alive: only the outermost counts
    bool written = false;
};

// Read on the first call, before anything the marks would time.
Marks& TheMarks() {
    static Marks marks = [] {
        Marks made;
        const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        if (GetEnvironmentVariableW(kStartupMarksVariable, nullptr, 0) > 0 && output != nullptr &&
            output != INVALID_HANDLE_VALUE) {
            made.output = output;
        }
        return made;
    }();
    return marks;
}

long long Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void Write(Marks& marks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    char line[512];
    int length = std::snprintf(line, sizeof line, "%s %lld", kStartupMarksTag, frequency.QuadPart);
    for (long long phase : marks.phases) length += std::snprintf(line + length, sizeof line - length, " %lld", phase);
    length += std::snprintf(line + length, sizeof line - length, " %lld\n", marks.fontsAndPictures);
    DWORD written = 0;
    WriteFile(marks.output, line, static_cast<DWORD>(length), &written, nullptr);
    marks.written = true;
}

}  // namespace

void MarkStartupPhase(StartupPhase phase) {
    Marks& marks = TheMarks();
    if (!marks.output || marks.written) return;
    const int index = static_cast<int>(phase);
    marks.phases[index] = Now();
    if (index == kStartupPhaseCount - 1) Write(marks);
}

FontsAndPicturesTime::FontsAndPicturesTime() {
    Marks& marks = TheMarks();
    if (marks.output && marks.timing++ == 0) start_ = Now();
}

FontsAndPicturesTime::~FontsAndPicturesTime() {
    Marks& marks = TheMarks();
    if (!marks.output) return;
    --marks.timing;
    if (start_) marks.fontsAndPictures += Now() - start_;
}

}  // namespace pellarine::win32

