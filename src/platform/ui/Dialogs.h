#pragma once
// The standard folder chooser and open-file dialog, through the wide entry points so that any path
// the file system holds comes back whole. Both are modal and return an empty text when cancelled.

#include <string>

#include "platform/ui/Form.h"

namespace pellarine::win32 {

// The folder chooser with `prompt` above its tree, owned by `owner`; only file-system folders can
// be confirmed. Returns the chosen folder's path.
std::wstring BrowseForFolder(const ui::Form& owner, const std::wstring& prompt);

// The open-file dialog owned by `owner`. `filter` is "description|pattern|..." (a final "|" may be
// left out). Returns the chosen existing file's full path, blanks removed at both ends.
std::wstring ShowOpenFileDialog(const ui::Form& owner, const std::wstring& title, const std::wstring& filter,
                                const std::wstring& initialFolder);

}  // namespace pellarine::win32
