#pragma once
// The registry keys and values the program reads and writes, all under HKEY_LOCAL_MACHINE.

namespace pellarine {

inline constexpr wchar_t kUruKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Uru - Ages beyond Myst";
inline constexpr wchar_t kUruFolderValue[] = L"InstallLocation";
inline constexpr wchar_t kUruLanguageValue[] = L"Lang";  // short code: "de", "en", "fr"

// The program's own key; only something outside the program writes it.
inline constexpr wchar_t kOwnKey[] = L"Software\\Dravik\\Pellarine";
inline constexpr wchar_t kAlternativeUruFolderValue[] = L"AlternativeUruDir";

inline constexpr wchar_t kMystKey[] = L"Software\\Ubisoft\\Myst IV - Revelation\\1";
inline constexpr wchar_t kMystFolderValue[] = L"Product_Path";
inline constexpr wchar_t kMystLanguageValue[] = L"Product_Language";  // long name: "english", ...

}  // namespace pellarine
