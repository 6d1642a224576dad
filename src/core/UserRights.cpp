#include "core/UserRights.h"

#include <algorithm>

#include "core/Services.h"

namespace pellarine {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The length of the root of `path` ("c:\" or "\\server\share\"); 0 when it has none.
std::size_t RootLength(const std::wstring& path) {
    if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]) &&
        ((path[0] >= L'a' && path[0] <= L'z') || (path[0] >= L'A' && path[0] <= L'Z'))) {
        return 3;
    }
    if (path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] != L'?' && path[2] != L'.') {
        const std::size_t server = path.find_first_of(L"\\/", 2);
        if (server == std::wstring::npos || server == 2) return 0;
        const std::size_t share = path.find_first_of(L"\\/", server + 1);
        if (share == server + 1) return 0;
        return share == std::wstring::npos ? 0 : share + 1;
    }
    // Rooted on the current drive ("\games\myst"), as the host's paths are ("/home/...").
    if (!path.empty() && IsSeparator(path[0]) && (path.size() == 1 || !IsSeparator(path[1]))) return 1;
    return 0;
}

bool OwnedByAdministrators(const FolderSecurity& security) {
    return security.descriptor == Descriptor::Read && security.owner == FolderOwner::Administrators;
}

}  // namespace

bool OnlyAdministratorsCanChange(const FolderSecurity& security) {
    return !security.usersMayWrite && OnlyAdministratorsCanReplace(security);
}

bool OnlyAdministratorsCanReplace(const FolderSecurity& security) {
    if (security.descriptor != Descriptor::Read || security.link || security.usersMayReplace) return false;
    return security.owner != FolderOwner::Other;
}

bool ProtectedChain(const std::vector<FolderSecurity>& chain) {
    return !chain.empty() && OnlyAdministratorsCanChange(chain.front()) &&
           std::all_of(chain.begin() + 1, chain.end(), OnlyAdministratorsCanReplace);
}

std::vector<std::wstring> FolderAndParents(const std::wstring& folder) {
    std::wstring path = folder;
    const std::size_t root = RootLength(path);
    if (root == 0) return {};
    while (path.size() > root && IsSeparator(path.back())) path.pop_back();
    std::vector<std::wstring> chain;
    for (;;) {
        chain.push_back(path);
        if (path.size() <= root) break;
        std::size_t cut = path.find_last_of(L"\\/");
        if (cut == std::wstring::npos || cut < root) cut = root;  // up to the root itself, "c:\"
        path.resize(cut);
        while (path.size() > root && IsSeparator(path.back())) path.pop_back();
    }
    return chain;
}

RouteChoice ChooseFolderRoute(const FolderFacts& facts) {
    if (facts.chain.empty() || facts.chain.size() != facts.paths.size()) {
        // A folder whose place is not known (a relative path): the player's own rights bound what
        // a change there can do, administrator rights do not.
        if (!facts.runsAsAdministrator) return {ChangeRoute::InProcess, RefusalReason::None, {}};
        return {ChangeRoute::Refused, RefusalReason::Unreadable, facts.paths.empty() ? L"" : facts.paths.front()};
    }
    for (std::size_t i = 0; i < facts.chain.size(); ++i) {
        if (facts.chain[i].descriptor != Descriptor::Read)
            return {ChangeRoute::Refused, RefusalReason::Unreadable, facts.paths[i]};
    }
    if (ProtectedChain(facts.chain)) {
        return {facts.runsAsAdministrator ? ChangeRoute::InProcess : ChangeRoute::Elevated, RefusalReason::None, {}};
    }
    if (facts.chain.front().usersMayWrite) return {ChangeRoute::InProcess, RefusalReason::None, {}};
    if (!OnlyAdministratorsCanChange(facts.chain.front()))
        return {ChangeRoute::Refused, RefusalReason::NotProtected, facts.paths.front()};
    const auto first = std::find_if_not(facts.chain.begin() + 1, facts.chain.end(), OnlyAdministratorsCanReplace);
    return {ChangeRoute::Refused, RefusalReason::NotProtected,
            facts.paths[static_cast<std::size_t>(first - facts.chain.begin())]};
}

ChangeRoute ChooseValueRoute(bool alreadySet, bool mayWriteKey) {
    if (alreadySet) return ChangeRoute::NotNeeded;
    return mayWriteKey ? ChangeRoute::InProcess : ChangeRoute::Elevated;
}

FolderFacts GatherFolderFacts(const std::wstring& folder) {
    Rights& rights = *CurrentServices().rights;
    FolderFacts facts{.runsAsAdministrator = rights.RunsAsAdministrator(), .paths = FolderAndParents(folder), .chain = {}};
    for (const std::wstring& path : facts.paths) facts.chain.push_back(rights.SecurityOf(path));
    if (facts.paths.empty()) facts.paths.push_back(folder);  // refused as unreadable, naming the folder
    return facts;
}

bool ProtectedAllTheWayUp(const std::wstring& folder) {
    Rights& rights = *CurrentServices().rights;
    std::vector<FolderSecurity> chain;
    for (const std::wstring& path : FolderAndParents(folder)) chain.push_back(rights.SecurityOf(path));
    return ProtectedChain(chain);
}

bool TrustsRunRecord(const std::wstring& dataFolder, const std::wstring& record) {
    Rights& rights = *CurrentServices().rights;
    if (!rights.RunsAsAdministrator()) return true;
    const FolderSecurity file = rights.SecurityOf(record);
    if (!OwnedByAdministrators(file) || file.link || file.names != 1) return false;
    return ProtectedAllTheWayUp(dataFolder);
}

}  // namespace pellarine
