// Calls TranslateStartMenu of the installed Menuglot.dll for the install
// folder the action was given, once it is sure that the call renames only
// in the product's Start-menu folder and only to names the package lists.
#pragma once
#include <windows.h>
#include <msi.h>

#include "ActionData.h"

// The catalogue whose [SMLocalize] section names the entries.
extern const char kCatalogueName[];

void TranslateWithMenuglot(MSIHANDLE install, const ActionData& data);
