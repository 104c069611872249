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
// keeps no other owner. Wine is told by ntdll's export wine_get_version:
// Windows' ntdll, which the system loads from System32 into every process
// before anything else, has none. Null on Windows (and when the user
// cannot be read).
class WineStandIn {
public:
    explicit WineStandIn(HMODULE ntdll = GetModuleHandleW(L"ntdll.dll"));
    PSID Sid() const { return sid_; }

private:
    alignas(TOKEN_USER) BYTE buffer_[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    PSID sid_ = nullptr;
};

// The decision for the install folder (a local path ending with a
// backslash): true when its drive letter names a local fixed volume and
// it and every folder above it are safe (one that is not there the
// installer makes; one that cannot be read is not safe); else false with
// the folder at fault and the reason.
bool InstallDirIsSafe(LPCWSTR installDir, PSID standIn, WCHAR (&folder)[MAX_PATH], LPCWSTR& why);
