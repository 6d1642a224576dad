#pragma once
// Windows' registry virtualisation: a 32-bit program without a manifest that writes under
// HKEY_LOCAL_MACHINE\Software while it runs as a standard user gets a copy of its own under the
// player's VirtualStore, and reads that copy from then on. The games are such programs, so a copy
// of their language value would hide the one Pellarine writes.

#include <string>

#include "core/Status.h"

namespace pellarine {

// The key under HKEY_CURRENT_USER that holds the player's copy of the 32-bit program's key
// `machineKey` ("Software\Ubisoft\Myst IV - Revelation\1"):
// "Software\Classes\VirtualStore\MACHINE\SOFTWARE\WOW6432Node\Ubisoft\..." on 64-bit Windows, where
// the 32-bit program's Software is the WOW6432Node view, and without "WOW6432Node\" on 32-bit
// Windows. Empty for a key outside Software.
std::wstring VirtualStoreKey(const std::wstring& machineKey, bool wow6432Node);

// Removes the player's copy of `valueName` of `machineKey`, when there is one, so that the game reads
// the value under HKEY_LOCAL_MACHINE. The copy's other values and its key stay as they are.
Status RemoveVirtualCopy(const std::wstring& machineKey, const std::wstring& valueName);

}  // namespace pellarine
