// The folders an installation makes for a custom install folder (the
// install folder and those of its ancestors that did not exist yet), so that
// the removal takes them away again and nothing else.
#pragma once
#include <windows.h>
#include <msi.h>

// The property that holds them, deepest first, joined by '|'; the package
// stores it beside InstallDir and reads it back for upgrade, repair and
// removal.
extern const WCHAR kMadeFoldersProperty[];

extern "C" {

// Immediate, before the script: the folders remembered from the
// installation that made them (only INSTALLDIR and its ancestors), or at the
// first installation those that do not exist yet; into the property and the
// CustomActionData of RemoveMadeFolders.
UINT __stdcall PlanFolders(MSIHANDLE install);
// Commit of a removal: removes each of those folders that is empty, deepest
// first.
UINT __stdcall RemoveMadeFolders(MSIHANDLE install);

}
