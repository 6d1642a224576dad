// Start-up benchmark: the time from starting a program to its first visible window, for
// pellarine.exe and for a minimal Win32 program that shows one window, both in this run, under the
// same Wine. Each is started several times, alternating; the report gives the medians and their
// ratio. A benchmark, not a test: it passes or fails nothing.
//
//   startup_bench.exe PELLARINE_EXE MINIMAL_EXE [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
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
    double wallMs = -1;  // from CreateProcess to the first visible top-level window
    double cpuMs = -1;   // processor time the process used up to then (less hurt by a busy machine)
};

double CpuMilliseconds(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
    auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// Starts the program, waits for its first visible top-level window (at most 60 seconds) and ends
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
            timing.cpuMs = CpuMilliseconds(process.hProcess);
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: startup_bench PELLARINE_EXE MINIMAL_EXE [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, _wtoi(argv[3])) : 7;
    TimeToWindow(argv[1]);  // warm the file cache and Wine's own start-up for both
    TimeToWindow(argv[2]);
    std::vector<double> pellarineWall, minimalWall, pellarineCpu, minimalCpu;
    for (int round = 0; round < rounds; ++round) {
        const Timing a = TimeToWindow(argv[1]);
        const Timing b = TimeToWindow(argv[2]);
        if (a.wallMs < 0 || b.wallMs < 0) return 1;
        pellarineWall.push_back(a.wallMs);
        minimalWall.push_back(b.wallMs);
        pellarineCpu.push_back(a.cpuMs);
        minimalCpu.push_back(b.cpuMs);
    }
    const double pw = Median(pellarineWall), mw = Median(minimalWall);
    const double pc = Median(pellarineCpu), mc = Median(minimalCpu);
    std::wprintf(L"start to visible window, median of %d runs each:    wall clock   processor\n", rounds);
    std::wprintf(L"  minimal Win32 window                            %8.1f ms  %8.1f ms\n", mw, mc);
    std::wprintf(L"  pellarine.exe                                   %8.1f ms  %8.1f ms\n", pw, pc);
    std::wprintf(L"  ratio                                           %8.2f     %8.2f\n", pw / mw, mc > 0 ? pc / mc : 0.0);
    return 0;
}
