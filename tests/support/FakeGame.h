#pragma once
// The stand-in game (tools/fakegame) as the Windows tests use it: where it is, putting copies of it
// in place as "myst4.exe" or "uruexplorer.exe", and reading the record a started copy writes.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace pellarine::testing {

// fakegame.exe of the same build: <build>\tools\fakegame, beside <build>\tests.
inline std::wstring FakeGameProgram() {
    wchar_t path[MAX_PATH * 2];
    std::wstring self(path, GetModuleFileNameW(nullptr, path, MAX_PATH * 2));
    std::wstring tests = self.substr(0, self.find_last_of(L'\\'));
    return tests.substr(0, tests.find_last_of(L'\\')) + L"\\tools\\fakegame\\fakegame.exe";
}

inline void InstallFakeGame(const std::wstring& target) {
    ASSERT_TRUE(CopyFileW(FakeGameProgram().c_str(), target.c_str(), FALSE))
        << "copy to " << ::testing::PrintToString(target) << " failed: " << GetLastError();
}

// What a started stand-in wrote down: its "name=value" lines; "folder" and "file" lines, one per
// entry of Myst IV's data folder, are gathered in `dataEntries` as "name/" and "name".
struct FakeGameRecord {
    std::map<std::wstring, std::wstring> values;
    std::vector<std::wstring> dataEntries;
    std::wstring operator[](const std::wstring& name) const {
        const auto found = values.find(name);
        return found == values.end() ? L"<none>" : found->second;
    }
};

inline std::wstring RecordPath(const std::wstring& exe) { return exe + L".record.txt"; }

inline bool RecordExists(const std::wstring& exe) {
    return GetFileAttributesW(RecordPath(exe).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits up to `timeout` for the record of the copy at `exe`; fails the test when none comes.
inline FakeGameRecord WaitForRecord(const std::wstring& exe,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    FakeGameRecord record;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    HANDLE file = INVALID_HANDLE_VALUE;
    while ((file = CreateFileW(RecordPath(exe).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr)) == INVALID_HANDLE_VALUE) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the stand-in at " << ::testing::PrintToString(exe) << " left no record";
            return record;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(read), text.data(),
                                    static_cast<int>(text.size())));
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(L"\r\n", at);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = text.substr(at, end - at);
        const std::size_t equals = line.find(L'=');
        if (equals != std::wstring::npos) {
            const std::wstring name = line.substr(0, equals), value = line.substr(equals + 1);
            if (name == L"folder") record.dataEntries.push_back(value + L"/");
            else if (name == L"file") record.dataEntries.push_back(value);
            else record.values[name] = value;
        }
        at = end + 2;
    }
    return record;
}

// Waits (up to ten seconds) until the copy that wrote `record` has ended, so its files can be
// replaced or removed.
inline void WaitUntilEnded(const FakeGameRecord& record) {
    const auto pid = record.values.find(L"pid");
    if (pid == record.values.end()) return;
    if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, std::wcstoul(pid->second.c_str(), nullptr, 10))) {
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
}

// A copy of the stand-in kept running ("--stay"), ended (and waited for) when the object goes.
class RunningStandIn {
public:
    explicit RunningStandIn(const std::wstring& exe) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring commandLine = L"\"" + exe + L"\" --stay";
        DeleteFileW(RecordPath(exe).c_str());  // from an earlier start of the same copy
        SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_RECORD", (exe + L".record.txt").c_str());
        started_ = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_) != 0;
        SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_RECORD", nullptr);
        if (started_) WaitForRecord(exe);  // it is up and running
    }
    ~RunningStandIn() { Stop(); }
    RunningStandIn(const RunningStandIn&) = delete;
    RunningStandIn& operator=(const RunningStandIn&) = delete;
    void Stop() {
        if (!started_) return;
        TerminateProcess(process_.hProcess, 0);
        WaitForSingleObject(process_.hProcess, 10000);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        started_ = false;
    }
    bool started() const { return started_; }
    DWORD processId() const { return process_.dwProcessId; }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

}  // namespace pellarine::testing
