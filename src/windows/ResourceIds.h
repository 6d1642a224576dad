#pragma once
// Resource numbers of the program's artwork, shared by pellarine.rc and the windows' tables.

#define IDI_PELLARINE 1
#define IDI_CONFIG 2

#define IDB_HEADER_WELCOME 101
#define IDB_HEADER_URULANG 102
#define IDB_HEADER_MYST4LANG 103
#define IDB_HEADER_MYST4JOURNAL 104
#define IDB_WELCOME_HIDDEN 105
#define IDB_CONFIG_SIDE 106

/* The flag of Myst IV language k (src/core/MystLanguages.def) is IDI_FLAG_FIRST + k; artwork.rc
   makes them from its rows. */
#define IDI_FLAG_FIRST 201

#define IDR_SHORAH_LETTERING 301
