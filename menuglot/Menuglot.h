// Exports for the installer: rename the entries of the application folder in
// the all-users Start menu to their localized names, and back.
#pragma once
#include <windows.h>

extern "C" {

// Both take the install directory (with its trailing backslash) and the
// catalogue's file name. 1 when the catalogue was found and named a usable
// application folder, so the renames were tried; 0 when nothing was renamed.
int WINAPI TranslateStartMenu(LPCSTR installDir, LPCSTR catalogName);
int WINAPI RestoreStartMenu(LPCSTR installDir, LPCSTR catalogName);

}
