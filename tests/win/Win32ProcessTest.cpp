#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

#include "core/Services.h"
#include "platform/Win32Process.h"
#include "platform/Win32Services.h"
#include "support/TestFolder.h"

namespace pellarine::win32 {
namespace {

using pellarine::testing::TestFolder;

constexpr wchar_t kArgumentRecordVariable[] = L"PELLARINE_ARGUMENT_RECORD";

// Started with this variable set (by ArgumentTextFollowsTheProgramName), the test program writes its
// argument text into the file it names, as UTF-16, and ends before any test runs.
[[maybe_unused]] const bool kArgumentTextChild = [] {
    wchar_t path[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableW(kArgumentRecordVariable, path, MAX_PATH * 2);
    if (length == 0 || length >= MAX_PATH * 2) return false;
    const std::wstring text = CommandLineArgumentText();
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
        WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
    }
    ExitProcess(0);
    return true;
}();

bool ReadRecord(const std::wstring& path, std::wstring& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    text.assign(GetFileSize(file, nullptr) / sizeof(wchar_t), L'\0');
    DWORD read = 0;
    const bool ok = ReadFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr) &&
                    read == text.size() * sizeof(wchar_t);
    CloseHandle(file);
    return ok;
}

TEST(SingleInstanceLock, OnlyTheFirstHolderIsTheOneInstance) {
    const wchar_t* name = L"Local\\Pellarine.Test.SingleInstance";
    {
        SingleInstanceLock first(name);
        EXPECT_FALSE(first.AnotherInstanceRunning());
        SingleInstanceLock second(name);
        EXPECT_TRUE(second.AnotherInstanceRunning());
    }
    SingleInstanceLock afterwards(name);
    EXPECT_FALSE(afterwards.AnotherInstanceRunning()) << "the name is free again once every holder is gone";
}

// Another user's program holding the session name: one this process may not open at all, and one it
// may open but that belongs to someone else. Neither is a Pellarine, so the program starts.
TEST(SingleInstanceLock, ASessionNameHeldByAnotherUserIsNoInstance) {
    const struct {
        const char* what;
        const wchar_t* sddl;
    } squatters[] = {
        {"nobody may open it", L"D:(D;;GA;;;WD)"},
        {"everyone may open it, another user owns it", L"O:S-1-5-21-1-2-3-1001D:(A;;GA;;;WD)"},
    };
    for (const auto& squatter : squatters) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(squatter.sddl, SDDL_REVISION_1, &descriptor,
                                                                         nullptr));
        SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
        HANDLE held = CreateMutexW(&attributes, FALSE, L"Local\\Pellarine.Test.Squatted");
        LocalFree(descriptor);
        ASSERT_NE(held, nullptr) << squatter.what;
        SingleInstanceLock lock(L"Local\\Pellarine.Test.Squatted");
        EXPECT_FALSE(lock.AnotherInstanceRunning()) << squatter.what;
        CloseHandle(held);
    }
}

TEST(SingleInstanceLock, TheProgramKeepsItsLockForItsWholeLife) {
    EXPECT_FALSE(AnotherInstanceRunning());
    EXPECT_FALSE(AnotherInstanceRunning()) << "asking again is not a second instance";
    SingleInstanceLock other(kSingleInstanceName);
    EXPECT_TRUE(other.AnotherInstanceRunning());
}

TEST(Win32Process, ExecutableFolderHoldsTheTestProgram) {
    const std::wstring folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), L'\\');
    const std::wstring self = folder + L"\\win_tests.exe";
    EXPECT_NE(GetFileAttributesW(self.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32Process, ArgumentTextFollowsTheProgramName) {
    // This program started again with known command lines; it writes down its argument text and
    // ends at once (kArgumentTextChild above).
    TestFolder folder;
    const std::wstring record = folder / L"arguments.txt";
    wchar_t self[MAX_PATH * 2];
    const std::wstring program(self, GetModuleFileNameW(nullptr, self, MAX_PATH * 2));
    ASSERT_EQ(program.find(L' '), std::wstring::npos) << "the unquoted case needs a path without blanks";
    struct Case { std::wstring name, arguments; };
    const Case cases[] = {
        {L"\"" + program + L"\"", L"usestaticpath"},
        {L"\"" + program + L"\"", L"/myst4lang  two blanks, \"a quoted part\" "},
        {program, L" leading blank and\ttab"},
        {program, L""},
    };
    for (const Case& c : cases) {
        DeleteFileW(record.c_str());
        std::wstring commandLine = c.name + (c.arguments.empty() ? L"" : L" " + c.arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION child{};
        SetEnvironmentVariableW(kArgumentRecordVariable, record.c_str());
        const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                            nullptr, &startup, &child);
        SetEnvironmentVariableW(kArgumentRecordVariable, nullptr);
        ASSERT_TRUE(started) << GetLastError();
        EXPECT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
        std::wstring text;
        ASSERT_TRUE(ReadRecord(record, text)) << ::testing::PrintToString(commandLine);
        EXPECT_EQ(text, c.arguments) << ::testing::PrintToString(commandLine);
    }
}

TEST(Win32Services, InstallFillsEveryService) {
    InstallWin32Services();
    const Services& services = CurrentServices();
    EXPECT_NE(services.files, nullptr);
    EXPECT_NE(services.registry, nullptr);
    EXPECT_NE(services.messages, nullptr);
    EXPECT_NE(services.events, nullptr);
    ASSERT_NE(services.codePage, nullptr);
    EXPECT_EQ(services.codePage->Decode("\x80"), L"\u20AC");
}

}  // namespace
}  // namespace pellarine::win32
