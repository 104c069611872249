// Entry points the installer package calls, deferred and without
// impersonation, around the creation and the removal of the Start-menu
// entries. CustomActionData holds the install folder with its trailing
// backslash. Both always return ERROR_SUCCESS: a failure only leaves the
// entries under their base names, and is written to the installer's log.
#pragma once
#include <windows.h>
#include <msi.h>

extern "C" {

UINT __stdcall TranslateEntries(MSIHANDLE install);
UINT __stdcall RestoreEntries(MSIHANDLE install);

}
