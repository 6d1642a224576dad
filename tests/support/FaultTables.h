#pragma once
// Fault tables: each flow that changes the games' folders (or writes journal pages) is run once to
// count its changing operations, N, and its reads, and then once for every k in each fault mode of
// FaultInjection.h. After each run the invariants are checked on what is left, and a next run
// without faults, started from there, must succeed and heal the state. The installer's table goes
// further (see InstallerTable): its recovery is faulted too, and its invariants compare folders.
//
// Invariants:
//   - every Myst IV language is whole (both files, byte for byte the DVD's) where it is detected;
//   - every file that existed before the run keeps its bytes, unless the run replaced a game file
//     whole or removed a language it was asked to remove; a player's own files always stay;
//   - no more language folders carry their plain name than before (at most one), unless a message
//     says which folders are left renamed;
//   - a failure shows exactly one clear message (or the documented pair), and the window is usable;
//   - the next run succeeds and leaves what a run without faults leaves.
//
// The same tables run natively on the host file system and under Wine on the Win32 one.

#include "support/FaultWorld.h"
#include "support/InstallerFaultTable.h"
#include "support/JournalFaultTable.h"
#include "support/SwitchFaultTables.h"
