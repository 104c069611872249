#pragma once
#include <windows.h>

// Finds the catalogue fileName for the system's default language through
// installDir's "Language.ini" (installDir ends with a backslash). True with
// the catalogue's path in pathOut; false, pathOut untouched, when none fits
// and exists as a file.
bool FindCatalogueFileA(LPCSTR installDir, LPCSTR fileName, CHAR (&pathOut)[MAX_PATH]);
