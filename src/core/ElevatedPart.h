#pragma once
// The part of Pellarine that runs with administrator rights: pellarine.exe started by the window
// with "/elevated" and one task (core/ElevatedCommand.h). It trusts nothing a standard user may
// change. It runs only from a folder only administrators may change; it takes only a command it
// knows, with a language of the table and the game folder that HKEY_LOCAL_MACHINE names; it
// changes Myst IV's folders only when only administrators may change the data folder and every
// folder above it, holds those folders while it works and changes nothing through a link. Each
// refusal and failure is said in a box; its exit code tells the window how it ended.

#include <functional>
#include <string>
#include <vector>

namespace pellarine {

// The elevated part's box when its own folder may be changed by others than administrators (or it
// could not be held and judged). The language file lies in that folder, so the text is fixed, in
// German and English; the folder follows it.
inline constexpr wchar_t kProgramFolderNotProtectedTitle[] = L"Ordner nicht gesch\u00FCtzt / Folder not protected";
inline constexpr wchar_t kProgramFolderNotProtectedText[] =
    L"Deutsch: Mit Administratorrechten \u00E4ndert Pellarine nur dann etwas, wenn es in einem Ordner liegt, "
    L"den nur Administratoren \u00E4ndern d\u00FCrfen. Es wurde nichts ge\u00E4ndert. Bitte installieren Sie "
    L"Pellarine mit dem Setup.\r\n\r\nEnglish: Pellarine makes no change with administrator rights unless it is "
    L"in a folder that only administrators may change. Nothing has been changed. Please install Pellarine with "
    L"its setup.\r\n\r\nOrdner von Pellarine / Pellarine's folder:";

// Runs the task of `arguments` (the command line after the program's name, taken apart):
// the language file beside the program (`executableFolder`), the games' folders from the registry,
// then the checks and the task; the installer window through `openInstallerWindow`. Returns
// kElevatedDone or kElevatedReported (core/ElevatedCommand.h).
int RunElevatedPart(const std::vector<std::wstring>& arguments, const std::wstring& executableFolder,
                    const std::function<void()>& openInstallerWindow);

}  // namespace pellarine
