#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "core/Services.h"
#include "core/VirtualStore.h"
#include "platform/Win32Registry.h"
#include "support/GameKeys.h"
#include "support/ScopedGlobals.h"

namespace pellarine::win32 {
namespace {

constexpr wchar_t kParent[] = L"Software\\Dravik";
constexpr wchar_t kScratch[] = L"Software\\Dravik\\PellarineRegistryTest";
constexpr wchar_t kScratchName[] = L"PellarineRegistryTest";

// A scratch key in the 32-bit view of HKLM, deleted before and after each test.
class Win32RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteScratch(); }
    void TearDown() override { DeleteScratch(); }

    static void DeleteScratch() {
        HKEY parent = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kParent, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &parent) == ERROR_SUCCESS) {
            RegDeleteTreeW(parent, kScratchName);
            RegCloseKey(parent);
        }
    }

    static bool KeyExists(const std::wstring& subKey, REGSAM view = KEY_WOW64_32KEY) {
        HKEY key = nullptr;
        const LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_READ | view, &key);
        if (result == ERROR_SUCCESS) RegCloseKey(key);
        return result == ERROR_SUCCESS;
    }

    // Stores raw data of any type, the way another program might have left it.
    static void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kScratch, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void SetDword(const wchar_t* name, DWORD value) { SetRaw(name, REG_DWORD, &value, sizeof value); }
    static void SetWide(const wchar_t* name, DWORD type, const std::wstring& data) {
        SetRaw(name, type, data.data(), static_cast<DWORD>(data.size() * sizeof(wchar_t)));
    }

    RegistryValue Read(const std::wstring& name, const RegistryValue& fallback = RegistryValue::OfText(L"default")) {
        return registry.ReadValue(Hive::LocalMachine, kScratch, name, fallback);
    }

    Win32Registry registry;
};

TEST_F(Win32RegistryTest, AMissingKeyOrValueYieldsTheDefaultAndCreatesNothing) {
    const std::wstring missing = std::wstring(kScratch) + L"\\Missing";
    EXPECT_EQ(registry.ReadValue(Hive::LocalMachine, missing, L"Lang", RegistryValue::OfText(L"x")),
              RegistryValue::OfText(L"x"));
    EXPECT_EQ(registry.ReadValue(Hive::LocalMachine, missing, L"Lang", RegistryValue::OfNumber(-3)),
              RegistryValue::OfNumber(-3));
    EXPECT_FALSE(KeyExists(missing));
    EXPECT_FALSE(KeyExists(kScratch));

    SetDword(L"Other", 1);
    EXPECT_EQ(Read(L"Lang"), RegistryValue::OfText(L"default"));
}

TEST_F(Win32RegistryTest, ValuesOfEveryTypeReadAsTheCallerGetsThem) {
    const unsigned char two[] = {0x34, 0x12};
    const unsigned char one[] = {0xFF};
    const unsigned char four[] = {0x01, 0x80, 0xAA, 0xBB};
    const unsigned char five[] = {1, 2, 3, 4, 5};
    const unsigned long long qword = 70000;
    SetWide(L"Middle", REG_SZ, std::wstring(L"de\0fr\0", 6));
    SetWide(L"NoNul", REG_SZ, L"Dravik");  // six characters, no terminator stored
    SetWide(L"Empty", REG_SZ, L"");
    SetWide(L"Accents", REG_SZ, L"C:\\Spiele\\Myst IV \u2013 R\u00E9v\u00E9lation");
    SetWide(L"NotInCodePage", REG_SZ, L"\u041C\u0438\u0441\u0442");
    SetDword(L"D70000", 70000);
    SetDword(L"D40000", 40000);
    SetDword(L"DAll", 0xFFFFFFFFu);
    SetDword(L"D5", 5);
    SetRaw(L"B2", REG_BINARY, two, sizeof two);
    SetRaw(L"B1", REG_BINARY, one, sizeof one);
    SetRaw(L"B0", REG_BINARY, nullptr, 0);
    SetRaw(L"B4", REG_BINARY, four, sizeof four);
    SetRaw(L"B5", REG_BINARY, five, sizeof five);
    SetWide(L"Expand", REG_EXPAND_SZ, std::wstring(L"%SystemRoot%\\x", 15));
    SetWide(L"Multi", REG_MULTI_SZ, std::wstring(L"a\0b\0\0", 5));
    SetRaw(L"Qword", REG_QWORD, &qword, sizeof qword);
    SetRaw(L"None", REG_NONE, two, sizeof two);
    const char oddBytes[] = {'d', 0, 'e'};  // half a UTF-16 character at the end
    SetRaw(L"Odd", REG_SZ, oddBytes, sizeof oddBytes);
    SetWide(L"Long", REG_SZ, std::wstring(40000, L'x') + L"end");
    SetRaw(L"DwordShort", REG_DWORD, two, sizeof two);  // a number value with only two bytes

    struct Case { const wchar_t* name; RegistryValue expected; };
    const Case cases[] = {
        {L"Middle", RegistryValue::OfText(L"de")},  // only the text before the first NUL
        {L"NoNul", RegistryValue::OfText(L"Dravik")},
        {L"Empty", RegistryValue::OfText(L"")},
        {L"Accents", RegistryValue::OfText(L"C:\\Spiele\\Myst IV \u2013 R\u00E9v\u00E9lation")},
        {L"NotInCodePage", RegistryValue::OfText(L"????")},  // through the ANSI code page (1252 here)
        {L"D70000", RegistryValue::OfNumber(4464)},            // the low 16 bits, signed
        {L"D40000", RegistryValue::OfNumber(-25536)},
        {L"DAll", RegistryValue::OfNumber(-1)},
        {L"D5", RegistryValue::OfNumber(5)},
        {L"B2", RegistryValue::OfNumber(0x1234)},
        {L"B1", RegistryValue::OfNumber(255)},
        {L"B0", RegistryValue::OfNumber(0)},
        {L"B4", RegistryValue::OfNumber(-32767)},
        {L"B5", RegistryValue::OfText(L"default")},  // longer than the 4-byte field: the default
        {L"Expand", RegistryValue::Empty()},          // other types: the empty value, not the default
        {L"Multi", RegistryValue::Empty()},
        {L"Qword", RegistryValue::Empty()},
        {L"None", RegistryValue::Empty()},
        {L"Odd", RegistryValue::OfText(L"d")},
        {L"Long", RegistryValue::OfText(std::wstring(40000, L'x') + L"end")},
        {L"DwordShort", RegistryValue::OfNumber(0x1234)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.name), c.expected) << ::testing::PrintToString(std::wstring(c.name));
    }
    EXPECT_EQ(Read(L"D40000").AsText(), L"-25536");
    EXPECT_EQ(Read(L"Expand").AsText(), L"");
}

TEST_F(Win32RegistryTest, WritingStoresTheTextWithoutTerminatorAndCreatesTheKey) {
    const std::wstring deep = std::wstring(kScratch) + L"\\Uru - Ages beyond Myst\\Deeper";
    ASSERT_FALSE(KeyExists(deep));
    EXPECT_TRUE(registry.WriteValue(Hive::LocalMachine, deep, L"Lang", RegistryValue::OfText(L"de"), kRegString));
    EXPECT_TRUE(KeyExists(deep));

    // The stored bytes as the ANSI entry point reads them. Wine stores a terminator too when the
    // byte after the counted ones is NUL (as it is after a converted text), so the size read back
    // holds our count only where that byte is not NUL: WriteAnsiText is given such a buffer.
    const auto query = [&](const char* name, std::string& text) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, deep.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key), ERROR_SUCCESS);
        DWORD type = 0;
        char data[16];
        std::memset(data, '#', sizeof data);
        DWORD size = sizeof data;
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size), ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        text.assign(data, size);
        return size;
    };
    std::string text;
    EXPECT_LE(query("Lang", text), 3u);  // "de", and at most the terminator Wine adds
    EXPECT_EQ(text.substr(0, 2), "de");
    EXPECT_EQ(text.substr(2), text.size() == 3 ? std::string(1, '\0') : std::string());
    EXPECT_EQ(registry.ReadValue(Hive::LocalMachine, deep, L"Lang", {}), RegistryValue::OfText(L"de"));

    const char buffer[] = "dexyz";
    EXPECT_TRUE(registry.WriteAnsiText(Hive::LocalMachine, deep, L"Exact", std::string_view(buffer, 2)));
    EXPECT_EQ(query("Exact", text), 2u);
    EXPECT_EQ(text, "de");
    EXPECT_EQ(registry.ReadValue(Hive::LocalMachine, deep, L"Exact", {}), RegistryValue::OfText(L"de"));

    // A number is written as its text; names and data pass the ANSI code page both ways.
    EXPECT_TRUE(registry.WriteValue(Hive::LocalMachine, deep, L"Gr\u00F6\u00DFe", RegistryValue::OfNumber(-12), kRegString));
    EXPECT_EQ(registry.ReadValue(Hive::LocalMachine, deep, L"Gr\u00F6\u00DFe", {}), RegistryValue::OfText(L"-12"));
    EXPECT_TRUE(registry.WriteValue(Hive::LocalMachine, deep, L"Path", RegistryValue::OfText(L"C:\\Jeux\\R\u00E9v\u00E9lation \u20AC"), kRegString));
    EXPECT_EQ(registry.ReadValue(Hive::LocalMachine, deep, L"Path", {}), RegistryValue::OfText(L"C:\\Jeux\\R\u00E9v\u00E9lation \u20AC"));
    EXPECT_TRUE(registry.WriteValue(Hive::LocalMachine, deep, L"Blank", RegistryValue::OfText(L""), kRegString));
    EXPECT_EQ(registry.ReadValue(Hive::LocalMachine, deep, L"Blank", RegistryValue::OfText(L"x")), RegistryValue::OfText(L""));

    // Only string values are written; the refusal gives the system's reason.
    const Status number = registry.WriteValue(Hive::LocalMachine, deep, L"Number", RegistryValue::OfNumber(3), kRegDword);
    EXPECT_FALSE(number);
    EXPECT_TRUE(number.detail().ends_with(L"(50)")) << ::testing::PrintToString(number.detail());
    EXPECT_EQ(registry.ReadValue(Hive::LocalMachine, deep, L"Number", RegistryValue::OfText(L"none")),
              RegistryValue::OfText(L"none"));
}

TEST_F(Win32RegistryTest, KeysLiveInThe32BitViewWhereTheGamesKeepTheirs) {
    EXPECT_TRUE(registry.WriteValue(Hive::LocalMachine, kScratch, L"Lang", RegistryValue::OfText(L"fr"), kRegString));
    EXPECT_TRUE(KeyExists(kScratch, KEY_WOW64_32KEY));
    EXPECT_FALSE(KeyExists(kScratch, KEY_WOW64_64KEY));
}

// A value goes, its siblings and its key stay; a missing value or key is no failure.
TEST_F(Win32RegistryTest, DeletingAValueLeavesItsKeyAndSiblings) {
    ASSERT_TRUE(registry.WriteValue(Hive::LocalMachine, kScratch, L"Lang", RegistryValue::OfText(L"fr"), kRegString));
    ASSERT_TRUE(registry.WriteValue(Hive::LocalMachine, kScratch, L"Other", RegistryValue::OfText(L"x"), kRegString));
    EXPECT_TRUE(registry.DeleteValue(Hive::LocalMachine, kScratch, L"Lang"));
    EXPECT_EQ(Read(L"Lang"), RegistryValue::OfText(L"default"));
    EXPECT_EQ(Read(L"Other"), RegistryValue::OfText(L"x"));
    EXPECT_TRUE(KeyExists(kScratch));
    EXPECT_TRUE(registry.DeleteValue(Hive::LocalMachine, kScratch, L"Lang")) << "a value no longer there";
    EXPECT_TRUE(registry.DeleteValue(Hive::LocalMachine, std::wstring(kScratch) + L"\\Missing", L"Lang"))
        << "a key not there";
}

// Under Wine every key may be written; a missing key counts by its nearest parent that exists.
TEST_F(Win32RegistryTest, MayWriteAKeyThatIsThereOrCanBeMade) {
    EXPECT_TRUE(registry.MayWriteKey(Hive::LocalMachine, std::wstring(kScratch) + L"\\Not\\There\\Yet"));
    EXPECT_FALSE(KeyExists(kScratch)) << "asking makes no key";
    ASSERT_TRUE(registry.WriteValue(Hive::LocalMachine, kScratch, L"Lang", RegistryValue::OfText(L"fr"), kRegString));
    EXPECT_TRUE(registry.MayWriteKey(Hive::LocalMachine, kScratch));
    EXPECT_TRUE(registry.MayWriteKey(Hive::CurrentUser, L"Software"));
#ifdef _WIN64
    EXPECT_TRUE(registry.ThirtyTwoBitViewIsWow6432Node()) << "a 64-bit program runs on 64-bit Windows only";
#else
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    EXPECT_EQ(registry.ThirtyTwoBitViewIsWow6432Node(), wow64 != FALSE);
#endif
}

// The player's virtual copy of a value under HKEY_CURRENT_USER, where Windows keeps it for a 32-bit
// program without a manifest (put there and read back here with the plain API, no view redirected):
// removed by the real registry, the copy's other values kept.
TEST_F(Win32RegistryTest, ThePlayersVirtualCopyOfAValueIsRemoved) {
    const pellarine::testing::ScopedGlobals globals;
    CurrentServices().registry = &registry;
    const std::wstring copy = VirtualStoreKey(kScratch, registry.ThirtyTwoBitViewIsWow6432Node());
    ASSERT_EQ(copy.rfind(L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\", 0), 0u);
    const auto setRaw = [&](const wchar_t* name, const wchar_t* text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, copy.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                 static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    };
    const auto rawValue = [&](const wchar_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, copy.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
            return std::wstring(L"<no key>");
        wchar_t text[64] = {};
        DWORD size = sizeof text - sizeof(wchar_t);
        const LONG result = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        return result == ERROR_SUCCESS ? std::wstring(text) : std::wstring(L"<none>");
    };
    setRaw(L"Lang", L"de");
    setRaw(L"Other", L"kept");

    EXPECT_TRUE(RemoveVirtualCopy(kScratch, L"Lang"));
    EXPECT_EQ(rawValue(L"Lang"), L"<none>");
    EXPECT_EQ(rawValue(L"Other"), L"kept");
    EXPECT_TRUE(RemoveVirtualCopy(kScratch, L"Lang")) << "no copy left: nothing to do";

    pellarine::testing::DeleteUserKeyTree(VirtualStoreKey(kParent, registry.ThirtyTwoBitViewIsWow6432Node()));
}

}  // namespace
}  // namespace pellarine::win32
