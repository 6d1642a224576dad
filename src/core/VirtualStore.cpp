#include "core/VirtualStore.h"

#include "core/Services.h"

namespace pellarine {
namespace {

constexpr std::wstring_view kSoftware = L"software\\";

bool StartsWithSoftware(const std::wstring& key) {
    if (key.size() <= kSoftware.size()) return false;
    for (std::size_t i = 0; i < kSoftware.size(); ++i) {
        wchar_t ch = key[i];
        if (ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch - L'A' + L'a');
        if (ch != kSoftware[i]) return false;
    }
    return true;
}

}  // namespace

std::wstring VirtualStoreKey(const std::wstring& machineKey, bool wow6432Node) {
    if (!StartsWithSoftware(machineKey)) return {};
    return std::wstring(L"Software\\Classes\\VirtualStore\\MACHINE\\SOFTWARE\\") + (wow6432Node ? L"WOW6432Node\\" : L"") +
           machineKey.substr(kSoftware.size());
}

Status RemoveVirtualCopy(const std::wstring& machineKey, const std::wstring& valueName) {
    Registry& registry = *CurrentServices().registry;
    const std::wstring key = VirtualStoreKey(machineKey, registry.ThirtyTwoBitViewIsWow6432Node());
    if (key.empty()) return Status::Ok();
    return registry.DeleteValue(Hive::CurrentUser, key, valueName);
}

}  // namespace pellarine
