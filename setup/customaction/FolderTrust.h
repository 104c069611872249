// Whether someone other than SYSTEM, Administrators, TrustedInstaller or the
// account running the installation could replace the install folder or a
// folder above it: take it over, delete or rename it, or put one of their
// own in its place. Decided on the folders' security descriptors.
#pragma once
#include <windows.h>

// Where a folder lies on the install folder's path.
struct FolderPlace {
    bool root;          // the drive's root
    bool createsBelow;  // the deepest folder that exists: the installer makes the rest in it
};

// Null when the descriptor lets nobody but the trusted principals (and
// installer, the installing account's SID) replace the folder or, for
// createsBelow, the folders the installer makes in it; else why not.
LPCWSTR WhyReplaceable(PSECURITY_DESCRIPTOR sd, FolderPlace place, PSID installer);

// The decision for the install folder (a local path ending with a
// backslash): true when it and every folder above it are safe; else false
// with the folder at fault and the reason.
bool InstallDirIsSafe(LPCWSTR installDir, PSID installer, WCHAR (&folder)[MAX_PATH], LPCWSTR& why);
