// Finds the localized catalogue through the language-to-folder map
// "Language.ini" in a base directory.
#pragma once
#include <windows.h>

// With the program's own directory as the base. True when a catalogue was
// found; pathOut (MAX_PATH characters) is written only then.
BOOL FindCatalogueFile(LPCWSTR fileName, LPWSTR pathOut);

// The same lookup in baseDir, which ends with a backslash.
BOOL FindCatalogueFileIn(LPCWSTR baseDir, LPCWSTR fileName, LPWSTR pathOut);
