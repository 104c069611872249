// Calls one export of the installed Menuglot.dll for the install folder the
// action was given, and logs the outcome.
#pragma once
#include <windows.h>
#include <msi.h>

// The catalogue whose [SMLocalize] section names the entries.
extern const char kCatalogueName[];

// exportName: "TranslateStartMenu" or "RestoreStartMenu".
void CallMenuglot(MSIHANDLE install, const char* exportName);
