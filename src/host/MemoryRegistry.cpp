#include "host/MemoryRegistry.h"

namespace pellarine::host {

std::wstring MemoryRegistry::Fold(const std::wstring& text) {
    std::wstring folded = text;
    for (wchar_t& ch : folded) {
        if (ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch - L'A' + L'a');
    }
    return folded;
}

RegistryValue MemoryRegistry::ReadValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                                        const RegistryValue& defaultValue) {
    const auto found = values_.find({hive, Fold(subKey), Fold(valueName)});
    return found == values_.end() ? defaultValue : found->second;
}

Status MemoryRegistry::WriteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                                  const RegistryValue& value, std::uint32_t valueType) {
    if (readOnly_.count({hive, Fold(subKey)}) != 0) return Status::Failed(L"Access is denied.");
    if (valueType != kRegString) return Status::Failed(L"Only string values are written");
    values_[{hive, Fold(subKey), Fold(valueName)}] = RegistryValue::OfText(value.AsText());
    return Status::Ok();
}

Status MemoryRegistry::DeleteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName) {
    if (readOnly_.count({hive, Fold(subKey)}) != 0) return Status::Failed(L"Access is denied.");
    values_.erase({hive, Fold(subKey), Fold(valueName)});
    return Status::Ok();
}

bool MemoryRegistry::MayWriteKey(Hive hive, const std::wstring& subKey) {
    return readOnly_.count({hive, Fold(subKey)}) == 0;
}

void MemoryRegistry::Set(const std::wstring& subKey, const std::wstring& valueName, RegistryValue value) {
    Set(Hive::LocalMachine, subKey, valueName, std::move(value));
}

void MemoryRegistry::Set(Hive hive, const std::wstring& subKey, const std::wstring& valueName, RegistryValue value) {
    values_[{hive, Fold(subKey), Fold(valueName)}] = std::move(value);
}

void MemoryRegistry::SetReadOnly(Hive hive, const std::wstring& subKey) { readOnly_.insert({hive, Fold(subKey)}); }

}  // namespace pellarine::host
