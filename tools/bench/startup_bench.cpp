// Start-up benchmark: the time from starting a program to its first visible window, and on to its
// first wait for input (the window drawn), for pellarine.exe and for a minimal Win32 program that
// shows one window, both in this run, under the same Wine. Each is started several times,
// alternating; the report gives each program's median times and mean processor time, and their
// ratios to the minimal program's. Further programs (other builds of pellarine.exe) can be measured
// in the same run. Then a table of the phases of pellarine's start (medians), from the marks each
// build writes to its standard output when PELLARINE_STARTUP_MARKS is set (platform/StartupMarks.h);
// a build without marks shows none. A benchmark, not a test: it passes or fails nothing.
//
//   startup_bench.exe PELLARINE_EXE MINIMAL_EXE [ROUNDS [OTHER_EXE...]]
//
// Reading the phases: "process start to WinMain" is the loader and the C runtime (a minimal
// window's is the same); "single instance" includes LoadLibrariesFromSystemFolderOnly, whose UxTheme
// load connects user32 to the display (which the minimal window pays in its first window call);
// "language file" is PrepareStartup; "window, first page's controls" is Form::Create with the load
// step; "discovery of the games" is ComputeStartupSelections and ApplyStartupSelections (registry
// reads in the 32-bit view, up to 24 files looked for); "first paint" is Form::Show; "first paint to
// idle" the messages after it; "fonts, pictures (within)" the time inside those phases spent making
// fonts, window icons and pictures.
//
// What keeps the start short, and what a change must not undo: nothing the first page does not
// need is imported (the shell, the common dialogs, COM, the common controls and oleacc are loaded
// from the system folder when first used) and the tab control is painted, so the first page holds
// no native control; a window's icons come with its class; only the shown page's controls are made,
// each at its place, from the top of the stacking order down, visible while the form is hidden;
// pictures are measured from their resource headers and loaded when first painted; fonts are made
// once per window; painted controls paint themselves whole when asked for their background and
// answer WM_NCPAINT without painting; off-screen painting goes to the window's one kept surface;
// the program's sections lie page-aligned in its file.
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/StartupMarks.h"

namespace {

struct Search {
    DWORD process;
    bool found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

using pellarine::win32::kStartupPhaseCount;

// The rows of the phase table: the phases the program marks, then the rest of the way to idle,
// then the time within them that made fonts and loaded pictures.
constexpr std::array<const wchar_t*, kStartupPhaseCount> kPhaseNames{
    L"process start to WinMain", L"single instance", L"language file", L"window, first page's controls",
    L"discovery of the games", L"first paint"};
constexpr int kPhaseRows = kStartupPhaseCount + 2;

struct Timing {
    double wallMs = -1;   // from CreateProcess to the first visible top-level window
    double readyMs = -1;  // ... to the first wait for input after it (the window drawn, the program idle)
    double cpuMs = -1;    // processor time the program itself used up to the idle (less hurt by a busy machine)
    std::optional<std::array<double, kPhaseRows>> phases;  // ms, from the program's marks
};

double Milliseconds(long long ticks, long long frequency) {
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency);
}

// The phases from the marks line the program wrote (platform/StartupMarks.h), each mark's time
// less the one before, the first less the moment of CreateProcess; nothing without a whole line.
std::optional<std::array<double, kPhaseRows>> PhasesFromMarks(const std::string& output, long long start,
                                                              double readyMs) {
    const std::size_t at = output.find(pellarine::win32::kStartupMarksTag);
    if (at == std::string::npos) return std::nullopt;
    std::istringstream line(output.substr(at + std::strlen(pellarine::win32::kStartupMarksTag)));
    long long frequency = 0, fonts = 0;
    std::array<long long, kStartupPhaseCount> marks{};
    line >> frequency;
    for (long long& mark : marks) line >> mark;
    line >> fonts;
    if (!line || frequency <= 0) return std::nullopt;
    std::array<double, kPhaseRows> phases{};
    long long before = start;
    for (int i = 0; i < kStartupPhaseCount; ++i) {
        phases[i] = Milliseconds(marks[i] - before, frequency);
        before = marks[i];
    }
    phases[kStartupPhaseCount] = readyMs - Milliseconds(marks.back() - start, frequency);
    phases[kStartupPhaseCount + 1] = Milliseconds(fonts, frequency);
    return phases;
}

// What a program wrote to the pipe, read once it has ended and the benchmark's own end is closed.
std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[512];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    return text;
}

// The head of an entry of NtQuerySystemInformation(SystemProcessInformation), as far as needed.
struct ProcessEntryHead {
    ULONG nextEntryOffset;
    ULONG numberOfThreads;
    LARGE_INTEGER workingSetPrivateSize;
    ULONG hardFaultCount;
    ULONG numberOfThreadsHighWatermark;
    ULONGLONG cycleTime;
    LARGE_INTEGER createTime;
    LARGE_INTEGER userTime;
    LARGE_INTEGER kernelTime;
    UNICODE_STRING imageName;
    LONG basePriority;
    HANDLE uniqueProcessId;
};

// The processor time of another process, from the system's list of processes. GetProcessTimes
// cannot be used: under Wine 8 it gives every process the caller's own times (it asks times()),
// so both programs showed the benchmark's own figure. Wine fills this list from each thread's
// /proc/PID/task/TID/stat, counted in steps of 10 ms.
double ProcessorMilliseconds(DWORD processId) {
    using QuerySystemInformation = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    static const auto query = reinterpret_cast<QuerySystemInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    constexpr ULONG kSystemProcessInformation = 5;
    if (!query) return -1;
    std::vector<unsigned char> list(1 << 20);
    ULONG needed = 0;
    while (query(kSystemProcessInformation, list.data(), static_cast<ULONG>(list.size()), &needed) != 0) {
        if (list.size() >= (64u << 20)) return -1;
        list.resize(list.size() * 2);
    }
    for (std::size_t offset = 0;;) {
        ProcessEntryHead entry;
        std::memcpy(&entry, list.data() + offset, sizeof(entry));
        if (reinterpret_cast<ULONG_PTR>(entry.uniqueProcessId) == processId) {
            return static_cast<double>(entry.userTime.QuadPart + entry.kernelTime.QuadPart) / 10000.0;
        }
        if (entry.nextEntryOffset == 0) return -1;
        offset += entry.nextEntryOffset;
    }
}

// Starts the program, its standard output a pipe for its marks, waits for its first visible
// top-level window (at most 60 seconds), then for it to wait for input (WaitForInputIdle: the
// window is drawn and nothing more is queued), and ends the process again (by its handle).
Timing TimeToWindow(const std::wstring& program) {
    std::wstring commandLine = L"\"" + program + L"\"";
    std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE marksRead = nullptr, marksWrite = nullptr;
    if (!CreatePipe(&marksRead, &marksWrite, &inheritable, 1 << 16)) return {};
    SetHandleInformation(marksRead, HANDLE_FLAG_INHERIT, 0);  // only the writing end goes to the program
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = marksWrite;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.c_str(), &startup, &process);
    CloseHandle(marksWrite);
    if (!started) {
        std::fwprintf(stderr, L"cannot start %ls (error %lu)\n", program.c_str(), GetLastError());
        CloseHandle(marksRead);
        return {};
    }
    Timing timing;
    for (;;) {
        Search search{process.dwProcessId, false};
        EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&now);
        const double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
        if (search.found) {
            timing.wallMs = ms;
            if (WaitForInputIdle(process.hProcess, 60000) == 0) {
                QueryPerformanceCounter(&now);
                timing.readyMs = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
                timing.cpuMs = ProcessorMilliseconds(process.dwProcessId);
            }
            break;
        }
        if (ms > 60000 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (timing.readyMs >= 0) timing.phases = PhasesFromMarks(ReadAll(marksRead), start.QuadPart, timing.readyMs);
    CloseHandle(marksRead);
    return timing;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Processor times come in steps of 10 ms, coarse beside the figures: their mean says more.
double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) {
        if (value < 0) return -1;  // not measured
        sum += value;
    }
    return sum / static_cast<double>(values.size());
}

std::wstring FileName(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

struct Program {
    std::wstring path;
    std::wstring label;
    std::vector<double> wall, ready, cpu;
    std::vector<std::array<double, kPhaseRows>> phases;  // the rounds with marks
};

// The medians of each phase, a column for each build of pellarine.exe that wrote marks.
void PrintPhases(const std::vector<Program>& programs) {
    std::vector<const Program*> marked;
    for (std::size_t i = 1; i < programs.size(); ++i) {
        if (!programs[i].phases.empty()) marked.push_back(&programs[i]);
    }
    if (marked.empty()) return;
    std::wprintf(L"\nphases of the start (median ms)");
    for (const Program* program : marked) std::wprintf(L"  %16.16ls", program->label.c_str());
    std::wprintf(L"\n");
    for (int row = 0; row < kPhaseRows; ++row) {
        const wchar_t* name = row < kStartupPhaseCount ? kPhaseNames[row]
                              : row == kStartupPhaseCount ? L"first paint to idle"
                                                          : L"fonts, pictures (within)";
        std::wprintf(L"  %-29ls", name);
        for (const Program* program : marked) {
            std::vector<double> values;
            for (const auto& phases : program->phases) values.push_back(phases[row]);
            std::wprintf(L"  %13.1f ms", Median(values));
        }
        std::wprintf(L"\n");
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: startup_bench PELLARINE_EXE MINIMAL_EXE [ROUNDS [OTHER_EXE...]]\n");
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, _wtoi(argv[3])) : 7;
    // The baseline first; further programs (other builds, to compare) after pellarine.exe.
    std::vector<Program> programs{{argv[2], L"minimal Win32 window", {}, {}, {}, {}},
                                  {argv[1], L"pellarine.exe", {}, {}, {}, {}}};
    for (int i = 4; i < argc; ++i) programs.push_back({argv[i], FileName(argv[i]), {}, {}, {}, {}});
    // Every program is started with it; only pellarine.exe reads it.
    SetEnvironmentVariableW(pellarine::win32::kStartupMarksVariable, L"1");
    for (Program& program : programs) TimeToWindow(program.path);  // warm the file cache and Wine
    for (int round = 0; round < rounds; ++round) {
        for (Program& program : programs) {
            const Timing timing = TimeToWindow(program.path);
            if (timing.wallMs < 0 || timing.readyMs < 0) return 1;
            program.wall.push_back(timing.wallMs);
            program.ready.push_back(timing.readyMs);
            program.cpu.push_back(timing.cpuMs);
            if (timing.phases) program.phases.push_back(*timing.phases);
        }
    }
    const double baseWall = Median(programs[0].wall);
    const double baseReady = Median(programs[0].ready);
    const double baseCpu = Mean(programs[0].cpu);
    std::wprintf(L"from start, %d runs each   to a visible window    to idle, window drawn   processor to idle\n"
                 L"                         (median)               (median)                (mean)\n",
                 rounds);
    for (const Program& program : programs) {
        const double wall = Median(program.wall);
        const double ready = Median(program.ready);
        const double cpu = Mean(program.cpu);
        std::wprintf(L"  %-22.22ls %8.1f ms  x%5.2f   %8.1f ms  x%5.2f", program.label.c_str(), wall, wall / baseWall,
                     ready, ready / baseReady);
        if (cpu >= 0 && baseCpu > 0) std::wprintf(L"  %8.1f ms  x%5.2f\n", cpu, cpu / baseCpu);
        else std::wprintf(L"  not measured\n");
    }
    PrintPhases(programs);
    return 0;
}
