#include "platform/Win32Registry.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/UniqueHandle.h"
#include "platform/Win32CodePage.h"
#include "platform/Win32Error.h"

namespace pellarine::win32 {
namespace {

// HKEY_LOCAL_MACHINE in the 32-bit view, where the games keep their keys. HKEY_CURRENT_USER in the
// 64-bit view, never redirected: the player's VirtualStore lies in its shared Software\Classes, and
// its path names WOW6432Node itself where Windows keeps a 32-bit program's copies (Wine would
// otherwise redirect a 32-bit program's VirtualStore\MACHINE\SOFTWARE once more). On a 32-bit
// Windows both flags are ignored.
REGSAM View(Hive hive) { return hive == Hive::LocalMachine ? KEY_WOW64_32KEY : KEY_WOW64_64KEY; }

HKEY RootKey(Hive hive) {
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(static_cast<std::uint32_t>(hive))));
}

std::string Ansi(const std::wstring& text) { return AnsiCodePage().Encode(text); }

// RegCreateKeyA with the view flag: creates the key and any missing key on its path; the handle
// stays null on failure.
Status CreateKey(Hive hive, const std::wstring& subKey, RegistryKey& key) {
    const LONG error = RegCreateKeyExA(RootKey(hive), Ansi(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE | View(hive), nullptr, key.Put(), nullptr);
    return error == ERROR_SUCCESS ? Status::Ok() : FailureStatus(static_cast<DWORD>(error));
}

}  // namespace

RegistryValue Win32Registry::ReadValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                                       const RegistryValue& defaultValue) {
    RegistryKey key;
    // RegOpenKeyA with the view flag; the result is not examined, the handle stays null on failure.
    RegOpenKeyExA(RootKey(hive), Ansi(subKey).c_str(), 0, KEY_QUERY_VALUE | View(hive), key.Put());

    const std::string name = Ansi(valueName);
    DWORD type = 0;
    DWORD size = 0;
    if (key.Get() == nullptr ||
        RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return defaultValue;
    }

    switch (type) {
        case REG_SZ: {
            std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
            DWORD secondSize = size;
            if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()),
                                 &secondSize) != ERROR_SUCCESS) {
                return defaultValue;
            }
            const std::size_t length = std::min<std::size_t>(secondSize, size);
            const std::string bytes(buffer.data(), length);
            return RegistryValue::OfText(AnsiCodePage().Decode(bytes.substr(0, bytes.find('\0'))));
        }
        case REG_BINARY:
        case REG_DWORD: {
            // A 4-byte field. Longer data does not fit: the query fails and the default is the result.
            unsigned char field[4] = {0, 0, 0, 0};
            DWORD fieldSize = sizeof field;
            if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, nullptr, field, &fieldSize) != ERROR_SUCCESS) {
                return defaultValue;
            }
            const auto low = static_cast<std::uint16_t>(field[0] | (field[1] << 8));
            return RegistryValue::OfNumber(static_cast<std::int16_t>(low));
        }
        default:
            return RegistryValue::Empty();
    }
}

Status Win32Registry::WriteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                                 const RegistryValue& value, std::uint32_t valueType) {
    if (valueType != kRegString) {  // only strings are written; the key is made all the same
        RegistryKey key;
        if (Status created = CreateKey(hive, subKey, key); !created) return created;
        return FailureStatus(ERROR_NOT_SUPPORTED);
    }
    return WriteAnsiText(hive, subKey, valueName, Ansi(value.AsText()));
}

Status Win32Registry::DeleteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName) {
    RegistryKey key;
    const LONG opened = RegOpenKeyExA(RootKey(hive), Ansi(subKey).c_str(), 0, KEY_SET_VALUE | View(hive), key.Put());
    if (opened == ERROR_FILE_NOT_FOUND) return Status::Ok();
    if (opened != ERROR_SUCCESS) return FailureStatus(static_cast<DWORD>(opened));
    const LONG error = RegDeleteValueA(key.Get(), Ansi(valueName).c_str());
    return error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND ? Status::Ok()
                                                                   : FailureStatus(static_cast<DWORD>(error));
}

bool Win32Registry::MayWriteKey(Hive hive, const std::wstring& subKey) {
    RegistryKey key;
    LONG error = RegOpenKeyExA(RootKey(hive), Ansi(subKey).c_str(), 0, KEY_SET_VALUE | View(hive), key.Put());
    // A missing key is created under its nearest parent that exists: that one must take new keys.
    for (std::wstring parent = subKey; error == ERROR_FILE_NOT_FOUND && !parent.empty();) {
        const std::size_t cut = parent.rfind(L'\\');
        parent.resize(cut == std::wstring::npos ? 0 : cut);
        error = RegOpenKeyExA(RootKey(hive), Ansi(parent).c_str(), 0, KEY_CREATE_SUB_KEY | View(hive), key.Put());
    }
    return error == ERROR_SUCCESS;
}

bool Win32Registry::ThirtyTwoBitViewIsWow6432Node() {
#ifdef _WIN64
    return true;
#else
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

Status Win32Registry::WriteAnsiText(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                                    std::string_view text) {
    RegistryKey key;
    if (Status created = CreateKey(hive, subKey, key); !created) return created;
    // The characters of the text and no terminating NUL.
    const LONG error = RegSetValueExA(key.Get(), Ansi(valueName).c_str(), 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()));
    return error == ERROR_SUCCESS ? Status::Ok() : FailureStatus(static_cast<DWORD>(error));
}

}  // namespace pellarine::win32
