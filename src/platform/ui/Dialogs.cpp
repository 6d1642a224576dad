#include "platform/ui/Dialogs.h"

#include <windows.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "core/CommonFunctions.h"
#include "platform/Win32Libraries.h"
#include "platform/Win32WindowHandle.h"

namespace pellarine::win32 {
namespace {

// Long enough for any path the wide file functions accept.
constexpr DWORD kPathBuffer = 32768;
// The file-name box starts out as this many blanks, as it always has.
constexpr std::size_t kBlankFileName = 254;

// The shell, COM and the common dialogs are loaded when a dialog is first opened, not at start
// (platform/Win32Libraries.h).
template <class Function>
Function Shell(const char* name) {
    return SystemFunction<Function>(L"shell32.dll", name);
}
template <class Function>
Function Com(const char* name) {
    return SystemFunction<Function>(L"ole32.dll", name);
}

using GetPathFromIdListEx = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, PWSTR, DWORD, GPFIDL_FLAGS);

// The folder's path; longer than MAX_PATH where the platform offers the extended call.
std::wstring PathOfItemList(PCIDLIST_ABSOLUTE items) {
    std::vector<wchar_t> buffer(kPathBuffer, L'\0');
    const auto extended = Shell<GetPathFromIdListEx>("SHGetPathFromIDListEx");
    const auto plain = Shell<decltype(&SHGetPathFromIDListW)>("SHGetPathFromIDListW");
    const BOOL found = extended != nullptr ? extended(items, buffer.data(), kPathBuffer, GPFIDL_DEFAULT)
                       : plain != nullptr  ? plain(items, buffer.data())
                                           : FALSE;
    if (!found) return {};
    return CutAtFirst(std::wstring_view(buffer.data(), buffer.size()), std::wstring(1, L'\0'));
}

std::wstring TrimBlanks(const std::wstring& text) {
    const std::size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

}  // namespace

std::wstring BrowseForFolder(const ui::Form& owner, const std::wstring& prompt) {
    const auto initialize = Com<decltype(&CoInitializeEx)>("CoInitializeEx");
    const auto uninitialize = Com<decltype(&CoUninitialize)>("CoUninitialize");
    const auto freeMemory = Com<decltype(&CoTaskMemFree)>("CoTaskMemFree");
    const auto browse = Shell<decltype(&SHBrowseForFolderW)>("SHBrowseForFolderW");
    if (!initialize || !uninitialize || !freeMemory || !browse) return {};
    const HRESULT com = initialize(nullptr, COINIT_APARTMENTTHREADED);
    BROWSEINFOW info{};
    info.hwndOwner = ToHwnd(owner.NativeHandle());
    info.pidlRoot = nullptr;
    info.pszDisplayName = nullptr;
    info.lpszTitle = prompt.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    std::wstring path;
    if (PIDLIST_ABSOLUTE items = browse(&info)) {
        path = PathOfItemList(items);
        freeMemory(items);
    }
    if (SUCCEEDED(com)) uninitialize();
    return path;
}

std::wstring ShowOpenFileDialog(const ui::Form& owner, const std::wstring& title, const std::wstring& filter,
                                const std::wstring& initialFolder) {
    const std::wstring filterList = OpenFileFilterList(filter);
    std::vector<wchar_t> file(kPathBuffer, L'\0');
    std::fill_n(file.begin(), kBlankFileName, L' ');
    // Room for the longest file name the platform allows.
    std::vector<wchar_t> fileTitle(MAX_PATH, L'\0');
    std::fill_n(fileTitle.begin(), kBlankFileName, L' ');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    dialog.hwndOwner = ToHwnd(owner.NativeHandle());
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.lpstrFilter = filterList.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = kPathBuffer;
    dialog.lpstrFileTitle = fileTitle.data();
    dialog.nMaxFileTitle = static_cast<DWORD>(fileTitle.size());
    dialog.lpstrInitialDir = initialFolder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES;
    const auto open = SystemFunction<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    if (!open || !open(&dialog)) return {};
    return TrimBlanks(CutAtFirst(std::wstring_view(file.data(), file.size()), std::wstring(1, L'\0')));
}

}  // namespace pellarine::win32
