#pragma once
// Whose rights the things Pellarine does for the player carry. Pellarine itself runs elevated (it
// renames the games' folders and writes their values under HKEY_LOCAL_MACHINE); the games, the web
// browser and the journal's files need none of that, and live in folders other users may change.
// These are the pure rules; the platform gathers the facts and applies the choice.

#include <cstdint>

namespace pellarine {

// Who a started program (a game, the browser) or the journal's file operations act as.
enum class ActingUser {
    Pellarine,    // Pellarine's own token: it is not elevated, so nothing is handed on
    DesktopUser,  // the desktop shell's token: the signed-in player, without Pellarine's rights
    Nobody,       // elevated, and no shell window: see ChooseActingUser
};

struct RightsFacts {
    bool elevated = false;                // Pellarine's token is an elevated one
    std::uint32_t shellProcessId = 0;     // the process of the desktop's shell window; 0 when none
    std::uint32_t ownProcessId = 0;       // Pellarine's own process
};

// Not elevated: Pellarine's own token is the player's, so it is used as it is. Elevated with a
// shell window of another process: the shell's token, which is the signed-in player's. Elevated
// without a shell window (a system with no desktop shell, or Wine, which registers none) there is
// no player's token to take: Nobody, and the caller starts as it always did (Pellarine's rights),
// the one case that cannot be helped. A shell window of Pellarine's own process gives no other
// token either, so it counts as none.
ActingUser ChooseActingUser(const RightsFacts& facts);

// The owner of a folder, as far as trusting it goes.
enum class FolderOwner { Administrators, TrustedInstaller, LocalSystem, Other };

// A folder's security as far as trusting its files goes.
struct FolderSecurity {
    bool exists = false;
    bool reparsePoint = false;   // a junction or symbolic link: what it names can change
    FolderOwner owner = FolderOwner::Other;
    bool usersMayWrite = false;  // Users, Authenticated Users, Everyone (or any non-administrator
                                 // granted by the descriptor) may add or change files in it
};

// A folder whose files an elevated program may read as its own: it exists, is no link, belongs to
// the administrators, TrustedInstaller or the system, and no ordinary user may change what is in it.
bool OnlyAdministratorsCanChange(const FolderSecurity& security);

}  // namespace pellarine
