// Finds the localized catalogue through the language-to-folder map
// "Language.ini" in a base directory.
#pragma once
#include <windows.h>

// With the program's own directory as the base. True with the catalogue's
// path in pathOut; false, pathOut untouched, when none fits and exists as a
// file.
BOOL FindCatalogueFile(LPCWSTR fileName, WCHAR (&pathOut)[MAX_PATH]);

// The same lookup in baseDir, which ends with a backslash.
BOOL FindCatalogueFileIn(LPCWSTR baseDir, LPCWSTR fileName, WCHAR (&pathOut)[MAX_PATH]);
