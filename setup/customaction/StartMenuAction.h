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
// language or catalogue gave them their localized names, by the plan; a
// localized twin of a base-named entry is set aside.
UINT __stdcall RestoreEntries(MSIHANDLE install);
// Rollback of RestoreEntries: the names the entries bore, set-aside ones
// back too.
UINT __stdcall UndoRestoreEntries(MSIHANDLE install);
// Commit of RestoreEntries, once the installation succeeded: deletes what
// it set aside.
UINT __stdcall CommitRestoreEntries(MSIHANDLE install);
// Immediate, before the script: the CustomActionData of every deferred
// action above, with the plan RestoreEntries follows, made from the entries
// present now.
UINT __stdcall PlanEntries(MSIHANDLE install);

}
