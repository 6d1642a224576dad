#pragma once
// A fault in the program's own code, such as a window asking for a control that its table does not
// have. The program shows it in a box and ends with exit code 3; a test run installs a handler
// that fails at once instead of leaving a box that no one will close.

#include <string>

namespace pellarine::ui {

inline constexpr int kProgramFaultExitCode = 3;

// Told the fault's text. A handler that returns leaves the ending to ReportProgramFault.
using ProgramFaultHandler = void (*)(const std::wstring& text);

// Puts `handler` in place (nullptr: the box) and returns the one before.
ProgramFaultHandler SetProgramFaultHandler(ProgramFaultHandler handler);

// Hands the fault to the handler, then ends the program.
[[noreturn]] void ReportProgramFault(const std::wstring& text);

}  // namespace pellarine::ui
