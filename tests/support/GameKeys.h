#pragma once
// The games' registry keys as the Windows tests set them up. They live in the 32-bit view of
// HKEY_LOCAL_MACHINE, where the games keep them; the tests remove them before and after.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/RegistryKeys.h"
#include "core/Services.h"
#include "core/VirtualStore.h"

namespace pellarine::testing {

// Removes a key of `root` and everything under it, in the given registry view.
inline void DeleteKeyTreeIn(HKEY root, REGSAM view, const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    HKEY parent = nullptr;
    if (RegOpenKeyExW(root, path.substr(0, slash).c_str(), 0, KEY_ALL_ACCESS | view, &parent) == ERROR_SUCCESS) {
        RegDeleteTreeW(parent, path.substr(slash + 1).c_str());
        RegCloseKey(parent);
    }
}

// Removes a key and everything under it from the 32-bit view of HKLM.
inline void DeleteKeyTree(const std::wstring& path) { DeleteKeyTreeIn(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, path); }

// Removes a key of HKEY_CURRENT_USER and everything under it, in the 64-bit view, where the
// program's registry service keeps them (never redirected).
inline void DeleteUserKeyTree(const std::wstring& path) { DeleteKeyTreeIn(HKEY_CURRENT_USER, KEY_WOW64_64KEY, path); }

// Removes Uru's key and the Dravik and Ubisoft keys with all they hold, and the player's virtual
// copies of them (core/VirtualStore.h) under HKEY_CURRENT_USER, as 64-bit and 32-bit Windows keep them.
inline void DeleteGameKeys() {
    for (const wchar_t* key : {kUruKey, L"Software\\Dravik", L"Software\\Ubisoft"}) {
        DeleteKeyTree(key);
        for (const bool wow6432Node : {true, false}) DeleteUserKeyTree(VirtualStoreKey(key, wow6432Node));
    }
}

// Writes a text value through the program's registry service.
inline void WriteValue(const wchar_t* key, const wchar_t* name, const std::wstring& value) {
    ASSERT_TRUE(CurrentServices().registry->WriteValue(Hive::LocalMachine, key, name, RegistryValue::OfText(value),
                                                        kRegString));
}

}  // namespace pellarine::testing
