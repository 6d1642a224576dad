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

/* Flags in the index order of LanguageCodes: German, English, French, Spanish, Italian, Dutch. */
#define IDI_FLAG_FIRST 201

#define IDR_SHORAH_LETTERING 301
