#pragma once
// With which rights Pellarine makes a change. Pellarine runs as the player; a change the player may
// make it makes itself, a change only administrators may make goes to the part of Pellarine that
// runs elevated for it (core/ElevatedPart.h), and a change neither can make safely is refused. These
// are the pure rules; the platform reads the facts (the Rights service, and Registry::MayWriteKey).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellarine {

// The owner of a folder or file, as far as trusting it goes.
enum class FolderOwner { Administrators, TrustedInstaller, LocalSystem, Other };

// Whether an entry's security descriptor could be read.
enum class Descriptor { Read, Missing, Unreadable };

// A folder's (or file's) security as far as trusting it goes.
struct FolderSecurity {
    Descriptor descriptor = Descriptor::Missing;
    bool link = false;           // a link-type reparse point (junction, symbolic link): what it names can change
    FolderOwner owner = FolderOwner::Other;
    bool usersMayWrite = false;  // Users, Authenticated Users, Everyone (or any non-administrator
                                 // granted by the descriptor) may add, change or re-permit entries
    bool usersMayReplace = false;  // ... may delete, rename or re-permit the folder or an entry of
                                   // it (not only add new ones, as users may in C:\ itself)
    std::uint32_t names = 1;     // a file's names (hard links); a folder has one
};

// A folder whose files an elevated program may read as its own: it exists, is no link, belongs to
// the administrators, TrustedInstaller or the system, and no ordinary user may change what is in it.
bool OnlyAdministratorsCanChange(const FolderSecurity& security);

// A folder above that one: the same, except that users may add entries of their own beside the
// one on the way down, as they may in C:\; none may take away, swap or re-permit it.
bool OnlyAdministratorsCanReplace(const FolderSecurity& security);

// The security of a folder first, then of each folder above it: only administrators may change
// the folder, and replace each one above it.
bool ProtectedChain(const std::vector<FolderSecurity>& chain);

// The facts the platform gathers about this process and about folders and files.
class Rights {
public:
    virtual ~Rights() = default;
    // True when this process already has administrator rights (an elevated token; under Wine, which
    // counts every program as elevated but gives each only the rights of its Unix user, false).
    virtual bool RunsAsAdministrator() = 0;
    // The security of the entry at `path` itself (a link is not followed), from its descriptor.
    virtual FolderSecurity SecurityOf(const std::wstring& path) = 0;
};

// `folder` and each folder above it up to the root of its drive or share: "c:\games\myst\data",
// "c:\games\myst", "c:\games", "c:\" (a path rooted on the current drive, "\games", goes up to
// "\"). Empty for a relative path.
std::vector<std::wstring> FolderAndParents(const std::wstring& folder);

// How a change is made.
enum class ChangeRoute {
    NotNeeded,  // nothing has to change: no prompt
    InProcess,  // Pellarine makes it itself, with the rights it runs with
    Elevated,   // only administrators may make it: the elevated part makes it, after the prompt
    Refused,    // it cannot be made safely: nothing is changed, a box says why
};

enum class RefusalReason {
    None,
    NotProtected,  // only administrators may change the folder, but not so every folder above it,
                   // or one of them is a link: an elevated change could be led elsewhere
    Unreadable,    // a descriptor could not be read (or the path is not a full one)
};

struct RouteChoice {
    ChangeRoute route = ChangeRoute::NotNeeded;
    RefusalReason reason = RefusalReason::None;
    std::wstring about;  // the folder a refusal is about
    bool operator==(const RouteChoice&) const = default;
};

// The route for a change inside `folder`, from the security of the folder and each folder above it
// (FolderAndParents, in that order; `chain[i]` belongs to `paths[i]`):
// - only administrators may change the folder, and replace each folder above it, none a link:
//   Elevated, or InProcess when this process already has administrator rights;
// - the folder itself is one others than administrators may change: InProcess (the player may
//   change it; a link there leads only where the player could write anyway);
// - a descriptor that could not be read: Refused, Unreadable;
// - a folder whose place is not known (a relative path, no chain): InProcess with the player's
//   rights, Refused (Unreadable) with administrator rights;
// - anything else (a protected folder below one others may change, or behind a link): Refused,
//   NotProtected.
struct FolderFacts {
    bool runsAsAdministrator = false;
    std::vector<std::wstring> paths;
    std::vector<FolderSecurity> chain;
};
RouteChoice ChooseFolderRoute(const FolderFacts& facts);

// The route for writing a value under HKEY_LOCAL_MACHINE: nothing when it already holds the value,
// InProcess when this process may write the key, else Elevated.
ChangeRoute ChooseValueRoute(bool alreadySet, bool mayWriteKey);

// The facts for a change in `folder`, read through the Rights service.
FolderFacts GatherFolderFacts(const std::wstring& folder);

// Whether only administrators may change `folder` and replace each folder above it, none a link. The
// elevated part runs only from such a folder: in a folder others may change, a program put in
// Pellarine's place would get the rights the prompt asks for.
bool ProtectedAllTheWayUp(const std::wstring& folder);

// Whether the installer may act on the run record at `record` in `dataFolder`. A process with the
// player's rights trusts the records it finds (they lead it nowhere the player could not go
// anyway); one with administrator rights trusts a record only in a folder only administrators may
// change, owned by the administrators, with one name and no reparse point.
bool TrustsRunRecord(const std::wstring& dataFolder, const std::wstring& record);

}  // namespace pellarine
