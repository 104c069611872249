// The actions rename only in a folder of the all-users Start menu, which
// standard users cannot write: never in a per-user Programs folder, where
// a user could put junctions or files for SYSTEM to rename.
#pragma once
#include <windows.h>
#include <msi.h>

// True when menuDir (ending with a backslash) is a folder below the
// all-users Programs folder; otherwise logs for action why not.
bool InAllUsersPrograms(MSIHANDLE install, LPCWSTR action, LPCWSTR menuDir);
