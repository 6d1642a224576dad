#pragma once
// Starting the part of Pellarine that runs with administrator rights for one change: this program
// once more, started so that Windows asks for the rights (the "runas" verb), and waited for.

#include <string>
#include <vector>

#include "core/ElevatedCommand.h"
#include "core/UserRights.h"
#include "core/WindowHandle.h"

namespace pellarine {

// How a start of the elevated part ended.
struct ElevatedRun {
    enum class Kind {
        Ended,       // it ran and ended with `exitCode`
        Declined,    // the player declined the prompt: nothing ran
        NotStarted,  // it could not be started; `reason` is the system's
    };
    Kind kind = Kind::Ended;
    int exitCode = 0;
    std::wstring reason;
};

class Elevation {
public:
    virtual ~Elevation() = default;
    // The program the elevated part is: this program's own file.
    virtual std::wstring ProgramFile() = 0;
    // Starts ProgramFile with `arguments` (each one argument, quoted as the system splits them) so
    // that Windows asks for administrator rights, and waits until it ends. Meanwhile `owner` stays
    // drawn but takes no input, and the program's other windows go on painting.
    virtual ElevatedRun RunElevated(WindowHandle owner, const std::vector<std::wstring>& arguments) = 0;
};

// How asking the elevated part for a change ended.
enum class ElevatedOutcome {
    Done,      // it made the change
    Declined,  // the player declined the prompt: nothing changed, no box
    Failed,    // it refused or failed, or could not be started: a box said why
};

// Whether the elevated part may be asked at all: this program lies in a folder only administrators
// may change, each folder above it too (ProtectedAllTheWayUp).
bool ElevatedPartCanAsk();

// Asks the elevated part for `command`: shows the prompt and waits (the window `owner` takes no input
// meanwhile). From a program folder others may change it asks nothing and shows
// msg_error_programfolder. A part that could not be started, or ended without saying why itself
// (an exit code other than kElevatedDone and kElevatedReported), gets msg_error_elevatedpart.
ElevatedOutcome AskElevatedPart(const ElevatedCommand& command, WindowHandle owner);

// The route of a change inside Myst IV's data folder (MystFolder itself when the game has none).
RouteChoice MystDataRoute();

// Whether opening the installer window would show the rights prompt (its button's shield).
bool InstallerAsks();

// The box that says why a change was refused (msg_error_notprotected, or msg_error_rightsunknown),
// naming the folder it is about.
void ShowRefusal(const RouteChoice& refusal);

}  // namespace pellarine
