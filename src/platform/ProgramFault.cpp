/*
 * Keeps one fault handler for the whole process, never null, and ends the process if that handler
 * returns.
 */
#include "platform/ProgramFault.h"

#include <windows.h>

namespace pellarine::ui {
namespace {

void ShowFault(const std::wstring& text) { MessageBoxW(nullptr, text.c_str(), L"Pellarine", MB_ICONERROR); }

ProgramFaultHandler currentHandler = ShowFault;

}  // namespace

ProgramFaultHandler SetProgramFaultHandler(ProgramFaultHandler handler) {
    const ProgramFaultHandler previous = currentHandler;
    currentHandler = handler ? handler : ShowFault;
    return previous;
}

void ReportProgramFault(const std::wstring& text) {
    currentHandler(text);
    // ExitProcess does not come back, which keeps the [[noreturn]] promise.
    ExitProcess(kProgramFaultExitCode);
}

}  // namespace pellarine::ui
