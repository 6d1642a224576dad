#pragma once
// The registry as the program uses it: values read with a default, string values written.

#include <cstdint>
#include <string>

#include "core/Status.h"

namespace pellarine {

// A predefined root key, by its platform handle value.
enum class Hive : std::uint32_t { CurrentUser = 0x80000001u, LocalMachine = 0x80000002u };

// Registry value types by their platform codes.
enum RegistryType : std::uint32_t { kRegString = 1, kRegDword = 4 };

// A value as callers receive it: a text, a signed 16-bit number, or nothing.
struct RegistryValue {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::wstring text;
    std::int16_t number = 0;

    static RegistryValue Empty() { return {}; }
    static RegistryValue OfText(std::wstring t) { return {Kind::Text, std::move(t), 0}; }
    static RegistryValue OfNumber(std::int16_t n) { return {Kind::Number, {}, n}; }

    // How a caller that takes text reads the value: a number as its decimal text, nothing as "".
    std::wstring AsText() const {
        switch (kind) {
            case Kind::Text: return text;
            case Kind::Number: return std::to_wstring(number);
            case Kind::Empty: break;
        }
        return {};
    }
    bool operator==(const RegistryValue&) const = default;
};

class Registry {
public:
    virtual ~Registry() = default;
    // Never fails towards the caller: any failure yields `defaultValue`, a value of an
    // unsupported type yields the empty value.
    virtual RegistryValue ReadValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                                    const RegistryValue& defaultValue) = 0;
    // Creates the key when missing and sets the value. Fails, with the system's reason, when the key
    // could not be created or the value not set.
    virtual Status WriteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                            const RegistryValue& value, std::uint32_t valueType) = 0;
    // Removes the value; a value or key that is not there is no failure. Keys stay.
    virtual Status DeleteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName) = 0;
    // Whether this process may set a value of the key, creating it first when it is missing (it
    // opens the key, or its nearest parent that exists, for that, and closes it again).
    virtual bool MayWriteKey(Hive hive, const std::wstring& subKey) = 0;
    // Whether a 32-bit program's HKEY_LOCAL_MACHINE\Software is the WOW6432Node view (64-bit Windows).
    virtual bool ThirtyTwoBitViewIsWow6432Node() = 0;
};

}  // namespace pellarine
