// Whether anyone but SYSTEM, Administrators and TrustedInstaller could
// replace the install folder or a folder above it: take it over, delete or
// rename it, or put one of their own in its place. Decided on the folders'
// path and security descriptors; InstallDirCheck calls it.
#pragma once
#include <windows.h>

// Where a folder lies on the install folder's path.
struct FolderPlace {
    bool root;          // the drive's root
    bool createsBelow;  // the deepest folder that exists: the installer makes the rest in it
};

// Null when the descriptor lets nobody but the trusted principals (and
// standIn, when not null) own or replace the folder or, for createsBelow,
// the folders the installer makes in it; else why not.
LPCWSTR WhyReplaceable(PSECURITY_DESCRIPTOR sd, FolderPlace place, PSID standIn);

// The account that stands in for the trusted owner: the process's own
// user, and only on Wine, which gives every file to that account and
// keeps no other owner. Null on Windows (and when the user cannot be read).
class WineStandIn {
public:
    WineStandIn();
    PSID Sid() const { return sid_; }

private:
    alignas(TOKEN_USER) BYTE buffer_[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    PSID sid_ = nullptr;
};

// The decision for the install folder (a local path ending with a
// backslash): true when it and every folder above it are safe; else false
// with the folder at fault and the reason.
bool InstallDirIsSafe(LPCWSTR installDir, PSID standIn, WCHAR (&folder)[MAX_PATH], LPCWSTR& why);
