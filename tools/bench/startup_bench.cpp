// Start-up benchmark: the time from starting a program to its first visible window, and on to its
// first wait for input (the window drawn), for pellarine.exe and for a minimal Win32 program that
// shows one window, both in this run, under the same Wine. Each is started several times,
// alternating; the report gives each program's median times and mean processor time, and their
// ratios to the minimal program's. Further programs (other builds of pellarine.exe) can be measured
// in the same run. A benchmark, not a test: it passes or fails nothing.
//
//   startup_bench.exe PELLARINE_EXE MINIMAL_EXE [ROUNDS [OTHER_EXE...]]
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

struct Timing {
    double wallMs = -1;   // from CreateProcess to the first visible top-level window
    double readyMs = -1;  // ... to the first wait for input after it (the window drawn, the program idle)
    double cpuMs = -1;    // processor time the program itself used up to the idle (less hurt by a busy machine)
};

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

// Starts the program, waits for its first visible top-level window (at most 60 seconds), then for
// it to wait for input (WaitForInputIdle: the window is drawn and nothing more is queued), and ends
// the process again (by its handle).
Timing TimeToWindow(const std::wstring& program) {
    std::wstring commandLine = L"\"" + program + L"\"";
    std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process)) {
        std::fwprintf(stderr, L"cannot start %ls (error %lu)\n", program.c_str(), GetLastError());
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
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: startup_bench PELLARINE_EXE MINIMAL_EXE [ROUNDS [OTHER_EXE...]]\n");
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, _wtoi(argv[3])) : 7;
    // The baseline first; further programs (other builds, to compare) after pellarine.exe.
    std::vector<Program> programs{{argv[2], L"minimal Win32 window", {}, {}, {}},
                                  {argv[1], L"pellarine.exe", {}, {}, {}}};
    for (int i = 4; i < argc; ++i) programs.push_back({argv[i], FileName(argv[i]), {}, {}, {}});
    for (Program& program : programs) TimeToWindow(program.path);  // warm the file cache and Wine
    for (int round = 0; round < rounds; ++round) {
        for (Program& program : programs) {
            const Timing timing = TimeToWindow(program.path);
            if (timing.wallMs < 0 || timing.readyMs < 0) return 1;
            program.wall.push_back(timing.wallMs);
            program.ready.push_back(timing.readyMs);
            program.cpu.push_back(timing.cpuMs);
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
    return 0;
}
