#pragma once
// The shell: opening an address (a web page, a document) with the handler the user has for it.

#include <string>

#include "core/WindowHandle.h"

namespace pellarine {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens `address` with its default handler, owned by `ownerWindow` (kNoWindow: none).
    // Whether it could be opened is not reported: no handler or no network has no visible effect.
    virtual void OpenAddress(WindowHandle ownerWindow, const std::wstring& address) = 0;
};

}  // namespace pellarine
