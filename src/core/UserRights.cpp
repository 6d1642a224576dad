#include "core/UserRights.h"

namespace pellarine {

ActingUser ChooseActingUser(const RightsFacts& facts) {
    if (!facts.elevated) return ActingUser::Pellarine;
    if (facts.shellProcessId == 0 || facts.shellProcessId == facts.ownProcessId) return ActingUser::Nobody;
    return ActingUser::DesktopUser;
}

bool OnlyAdministratorsCanChange(const FolderSecurity& security) {
    if (!security.exists || security.reparsePoint || security.usersMayWrite) return false;
    return security.owner != FolderOwner::Other;
}

}  // namespace pellarine
