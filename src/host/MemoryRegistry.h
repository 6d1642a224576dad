#pragma once
// A registry held in memory, for native tools and tests. It keeps the values the way the real one
// hands them out: a string value as its text, a number or binary value as its low 16 bits, any
// other type as the empty value. Each hive has keys of its own.

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "core/Registry.h"

namespace pellarine::host {

class MemoryRegistry final : public Registry {
public:
    RegistryValue ReadValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                            const RegistryValue& defaultValue) override;
    Status WriteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                    const RegistryValue& value, std::uint32_t valueType) override;
    Status DeleteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName) override;
    // Any key, unless a test made it one this process may not write (SetReadOnly).
    bool MayWriteKey(Hive hive, const std::wstring& subKey) override;
    bool ThirtyTwoBitViewIsWow6432Node() override { return wow6432Node; }

    // Sets a value as a reader will get it back (HKEY_LOCAL_MACHINE unless a hive is given).
    void Set(const std::wstring& subKey, const std::wstring& valueName, RegistryValue value);
    void Set(Hive hive, const std::wstring& subKey, const std::wstring& valueName, RegistryValue value);
    // The key may be read but not written by this process: a write fails, MayWriteKey is false.
    void SetReadOnly(Hive hive, const std::wstring& subKey);
    void Clear() {
        values_.clear();
        readOnly_.clear();
        wow6432Node = true;
    }

    bool wow6432Node = true;  // as a 64-bit Windows has it

private:
    // Key names compare without letter case, as in the real registry.
    static std::wstring Fold(const std::wstring& text);
    using Key = std::pair<Hive, std::wstring>;
    std::map<std::tuple<Hive, std::wstring, std::wstring>, RegistryValue> values_;
    std::set<Key> readOnly_;
};

}  // namespace pellarine::host
