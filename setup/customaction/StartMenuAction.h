// Entry points the installer package calls around the creation and the
// removal of the Start-menu entries. The deferred ones run without
// impersonation and take ActionData's form of CustomActionData; each has a
// rollback twin that undoes it from that data alone, since rollback may
// have taken the installed files away before the twin runs. All return
// ERROR_SUCCESS: a failure only leaves the entries under their base names,
// and is written to the installer's log.
#pragma once
#include <windows.h>
#include <msi.h>

extern "C" {

// After the entries were created: their localized names, by Menuglot.
UINT __stdcall TranslateEntries(MSIHANDLE install);
// Rollback of TranslateEntries: base names again, so rollback's own
// removal of the entries finds them.
UINT __stdcall UndoTranslateEntries(MSIHANDLE install);
// Before the entries are removed or recreated: base names, whatever
// language or catalogue gave them their localized names.
UINT __stdcall RestoreEntries(MSIHANDLE install);
// Rollback of RestoreEntries: the localized names the entries bore.
UINT __stdcall UndoRestoreEntries(MSIHANDLE install);
// Immediate, before the script: notes for UndoRestoreEntries which
// entries bear a localized name now.
UINT __stdcall PlanEntries(MSIHANDLE install);

}
