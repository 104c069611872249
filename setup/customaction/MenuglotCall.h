// Calls TranslateStartMenu of the Menuglot.dll this DLL carries, on copies
// of the installed map and catalogues in a folder only SYSTEM and
// Administrators can write, once it is sure that the call renames only in
// the product's Start-menu folder and only to names the package lists.
#pragma once
#include <windows.h>
#include <msi.h>

#include "ActionData.h"

// The catalogue whose [SMLocalize] section names the entries.
extern const char kCatalogueName[];

void TranslateWithMenuglot(MSIHANDLE install, const ActionData& data);
