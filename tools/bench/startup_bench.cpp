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

// Milliseconds from CreateProcess to the first visible top-level window of the process; -1 when
// none appeared within 60 seconds. The process is ended afterwards (by its handle).
double TimeToWindow(const std::wstring& program) {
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
        return -1;
    }
    double elapsed = -1;
    for (;;) {
        Search search{process.dwProcessId, false};
        EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&now);
        const double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
        if (search.found) {
            elapsed = ms;
            break;
        }
        if (ms > 60000 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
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
    std::vector<double> pellarine, minimal;
    for (int round = 0; round < rounds; ++round) {
        const double a = TimeToWindow(argv[1]);
        const double b = TimeToWindow(argv[2]);
        if (a < 0 || b < 0) return 1;
        pellarine.push_back(a);
        minimal.push_back(b);
    }
    const double p = Median(pellarine);
    const double m = Median(minimal);
    std::wprintf(L"start to visible window, median of %d runs each:\n", rounds);
    std::wprintf(L"  minimal Win32 window  %8.1f ms\n", m);
    std::wprintf(L"  pellarine.exe         %8.1f ms\n", p);
    std::wprintf(L"  ratio                 %8.2f\n", p / m);
    return 0;
}
