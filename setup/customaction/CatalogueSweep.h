// Gives Start-menu entries back their base names under every catalogue in
// the install folder, not only the one of the system's current language:
// after a change of the system language, RestoreStartMenu looks for the new
// language's names and misses the ones the entries were given at install.
#pragma once
#include <windows.h>

// installDir ends with a backslash. The number of entries renamed; skipped
// counts the paths left alone because they would not fit in MAX_PATH.
int RestoreUnderEveryCatalogue(LPCWSTR installDir, int* skipped);
