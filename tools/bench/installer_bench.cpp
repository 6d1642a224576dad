// Copies one large file with the installer's chunked copy and with the system's own CopyFileW, in the
// same run, and reports the throughput ratio and the memory the chunked copy needed at its peak.
//
//   installer_bench.exe [folder] [MiB]      (defaults: the temp folder ("" too), 1024)

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/LanguageInstaller.h"
#include "core/ProgressBar.h"
#include "core/Services.h"
#include "platform/Win32Services.h"

namespace {

using namespace pellarine;

// The process's committed private memory right now.
std::size_t CommittedBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PagefileUsage;
}

class SilentView final : public InstallerWindowView {
public:
    void SetStatus(const std::wstring&) override {}
    bool IsLanguageTicked(std::size_t) const override { return false; }
};

// The installer's 341 x 17 bar, painted into memory: every chunk pays for a real redraw. Each
// redraw also samples the committed memory, so the highest sample is the copy's peak.
class MemorySurface final : public ProgressSurface {
public:
    std::size_t highest = 0;
    double ScaleWidth() const override { return 341; }
    double ScaleHeight() const override { return 17; }
    Color ResolveSystemColor(std::uint32_t index) const override { return GetSysColor(static_cast<int>(index)); }
    void Clear() override {
        std::fill(pixels_.begin(), pixels_.end(), 0);
        highest = std::max(highest, CommittedBytes());
    }
    void HorizontalLine(int x1, int y, int x2, Color color) override {
        for (int x = x1; x < x2; ++x) pixels_[y * 341 + x] = color;
    }
    void FilledBox(int x1, int y1, int x2, int y2, Color color) override {
        for (int y = y1; y <= y2; ++y) HorizontalLine(x1, y, x2 + 1, color);
    }

private:
    std::vector<Color> pixels_ = std::vector<Color>(341 * 17);
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool MakeSource(const std::wstring& path, std::uint64_t bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::vector<std::uint32_t> block(16384);  // 64 KiB of noise, varied per block
    std::uint32_t seed = 12345;
    for (std::uint64_t done = 0; done < bytes;) {
        for (auto& word : block) word = seed = seed * 1664525u + 1013904223u;
        const DWORD count = static_cast<DWORD>(std::min<std::uint64_t>(bytes - done, block.size() * 4));
        DWORD written = 0;
        if (!WriteFile(file, block.data(), count, &written, nullptr) || written != count) {
            CloseHandle(file);
            return false;
        }
        done += count;
    }
    CloseHandle(file);
    return true;
}

std::uint64_t SizeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    win32::InstallWin32Services();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = argc > 1 && argv[1][0] != L'\0' ? argv[1] : std::wstring(temp) + L"pellarine-bench";
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    const std::uint64_t mebibytes = argc > 2 ? std::wcstoull(argv[2], nullptr, 10) : 1024;
    const std::uint64_t bytes = mebibytes * 1048576 + 4321;  // a first chunk that is not whole
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring source = folder + L"\\source.bin";
    const std::wstring byCopyFile = folder + L"\\copyfilew.bin";
    const std::wstring byChunks = folder + L"\\chunked.bin";

    std::printf("source: %llu bytes in %ls\n", static_cast<unsigned long long>(bytes), folder.c_str());
    if (!MakeSource(source, bytes)) {
        std::printf("cannot write the source file\n");
        return 1;
    }
    MemorySurface surface;
    const ProgressBinding bar(surface, kInstallerBarStyle);
    SilentView view;
    LanguageInstaller installer(view);

    const std::size_t baseline = CommittedBytes();
    double chunked = 1e300, system = 1e300, flushed = 1e300;
    bool ok = true;
    const auto runChunked = [&] {
        const auto start = std::chrono::steady_clock::now();
        ok &= installer.CopyFileWithProgress(source, folder, L"chunked.bin").ok();
        chunked = std::min(chunked, Seconds(std::chrono::steady_clock::now() - start));
    };
    // CopyFileW followed by writing the copy through to the disk, as the chunked copy's close does.
    const auto runSystemFlushed = [&] {
        const auto start = std::chrono::steady_clock::now();
        ok &= CopyFileW(source.c_str(), byCopyFile.c_str(), FALSE) != 0;
        HANDLE copy = CreateFileW(byCopyFile.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ok &= copy != INVALID_HANDLE_VALUE && FlushFileBuffers(copy);
        CloseHandle(copy);
        flushed = std::min(flushed, Seconds(std::chrono::steady_clock::now() - start));
    };
    const auto runSystem = [&] {
        const auto start = std::chrono::steady_clock::now();
        ok &= CopyFileW(source.c_str(), byCopyFile.c_str(), FALSE) != 0;
        system = std::min(system, Seconds(std::chrono::steady_clock::now() - start));
    };
    // The chunked copy runs first, so the highest sample is its own; then the two take turns and
    // the best time of each counts.
    runChunked();
    const std::size_t peak = surface.highest;
    for (int round = 0; round < 3; ++round) {
        runSystem();
        runChunked();
        runSystemFlushed();
    }
    ok &= SizeOf(byCopyFile) == bytes && SizeOf(byChunks) == bytes;

    const double mib = static_cast<double>(bytes) / 1048576.0;
    std::printf("CopyFileW:            %7.3f s  %8.1f MiB/s\n", system, mib / system);
    std::printf("CopyFileWithProgress: %7.3f s  %8.1f MiB/s  (flushes the target to disk on close)\n", chunked,
                mib / chunked);
    std::printf("CopyFileW + flush:    %7.3f s  %8.1f MiB/s\n", flushed, mib / flushed);
    std::printf("throughput ratio (chunked / CopyFileW): %.3f\n", system / chunked);
    std::printf("throughput ratio (chunked / CopyFileW + flush): %.3f\n", flushed / chunked);
    std::printf("committed memory before the copy: %.2f MiB; highest during it: %.2f MiB; the copy added %.3f MiB\n",
                baseline / 1048576.0, peak / 1048576.0, (peak > baseline ? peak - baseline : 0) / 1048576.0);
    DeleteFileW(source.c_str());
    DeleteFileW(byCopyFile.c_str());
    DeleteFileW(byChunks.c_str());
    RemoveDirectoryW(folder.c_str());
    if (!ok) std::printf("a copy failed or came out at the wrong length\n");
    return ok ? 0 : 1;
}
