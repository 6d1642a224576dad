#pragma once
// The registry through the single-byte (ANSI) entry points of advapi32, names and string data in the
// ANSI code page.
//
// Every key of HKEY_LOCAL_MACHINE is opened in the 32-bit view (KEY_WOW64_32KEY). The games are
// 32-bit programs, so on a 64-bit Windows their keys live there; the 32-bit release gets that view
// by itself, and the 64-bit build asks for it so it reads and writes the same keys. On a 32-bit
// Windows the flag is ignored. HKEY_CURRENT_USER (the player's VirtualStore) is opened in the 64-bit
// view (KEY_WOW64_64KEY), so that its paths are never redirected.

#include <string_view>

#include "core/Registry.h"

namespace pellarine::win32 {

class Win32Registry final : public Registry {
public:
    RegistryValue ReadValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                            const RegistryValue& defaultValue) override;
    Status WriteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                    const RegistryValue& value, std::uint32_t valueType) override;
    Status DeleteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName) override;
    bool MayWriteKey(Hive hive, const std::wstring& subKey) override;
    // The 64-bit build, or the 32-bit one under WOW64 (IsWow64Process).
    bool ThirtyTwoBitViewIsWow6432Node() override;

    // Stores text already in the ANSI code page as a string value, counting exactly its bytes (no
    // terminator), and creates the key first when it is missing. What WriteValue does for a string.
    Status WriteAnsiText(Hive hive, const std::wstring& subKey, const std::wstring& valueName, std::string_view text);
};

}  // namespace pellarine::win32
