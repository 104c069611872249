#include "FolderTrust.h"

#include <aclapi.h>
#include <sddl.h>

#include "PathJoinAny.h"
#include "SafeName.h"

namespace {

// SYSTEM, Administrators, TrustedInstaller; CREATOR OWNER and OWNER RIGHTS
// stand for the owner, which must be one of them.
const WCHAR* const kTrusted[] = {
    L"S-1-5-18", L"S-1-5-32-544",
    L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", L"S-1-3-0", L"S-1-3-4"};

bool IsTrusted(PSID sid, PSID installer) {
    if (installer && EqualSid(sid, installer)) return true;
    for (LPCWSTR text : kTrusted) {
        PSID trusted = nullptr;
        if (!ConvertStringSidToSidW(text, &trusted)) continue;
        bool same = EqualSid(sid, trusted) != FALSE;
        LocalFree(trusted);
        if (same) return true;
    }
    return false;
}

// Rights that let their holder replace what lies in or below a folder.
const DWORD kTakeOver = DELETE | WRITE_DAC | WRITE_OWNER;
const DWORD kWriteIn = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD;

}  // namespace

LPCWSTR WhyReplaceable(PSECURITY_DESCRIPTOR sd, FolderPlace place, PSID installer) {
    PSID owner = nullptr;
    BOOL defaulted = FALSE, present = FALSE;
    PACL dacl = nullptr;
    if (!sd || !GetSecurityDescriptorOwner(sd, &owner, &defaulted) || !owner)
        return L"has no owner";
    if (!IsTrusted(owner, installer)) return L"is owned by another account";
    if (!GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) || !present || !dacl)
        return L"has no permissions: everyone may change it";
    // What others may do to this folder, and to a folder made in it.
    // The root's own entries only count for deleting what is in it, and
    // for making folders in it when the installer makes one there.
    DWORD here = place.root ? FILE_DELETE_CHILD : kTakeOver | kWriteIn;
    if (place.root && place.createsBelow) here |= FILE_ADD_SUBDIRECTORY;
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                               FILE_ALL_ACCESS};
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) return L"has unreadable permissions";
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE &&
            header->AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE)
            continue;  // a denial only takes rights away
        auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        PSID sid = &ace->SidStart;
        if (IsTrusted(sid, installer)) continue;
        DWORD mask = ace->Mask;
        MapGenericMask(&mask, &mapping);
        if (!(header->AceFlags & INHERIT_ONLY_ACE) && (mask & here))
            return L"lets another account write in it, delete or take it over";
        if (place.createsBelow && (header->AceFlags & CONTAINER_INHERIT_ACE) &&
            (mask & (kTakeOver | kWriteIn)))
            return L"gives the folders made in it to another account to write, delete or take over";
    }
    return nullptr;
}

bool InstallDirIsSafe(LPCWSTR installDir, PSID installer, WCHAR (&folder)[MAX_PATH], LPCWSTR& why) {
    folder[0] = L'\0';
    // A local drive's path: "X:\" and plain names, each ending with '\'.
    WCHAR path[MAX_PATH];
    int n = lstrlenW(installDir);
    if (!JoinPath(path, {installDir}) || n < 4 || path[1] != L':' || path[2] != L'\\' ||
        !((path[0] | 0x20) >= L'a' && (path[0] | 0x20) <= L'z') || path[n - 1] != L'\\') {
        JoinPath(folder, {installDir});
        why = L"is not a folder on a local drive";
        return false;
    }
    path[n - 1] = L'\0';
    if (!IsRelativeFolderPath(path + 3)) {
        JoinPath(folder, {installDir});
        why = L"is not a plain path";
        return false;
    }
    path[n - 1] = L'\\';
    // From the root down: each folder's end, while the folders exist.
    for (int end = 2; end < n;) {
        WCHAR keep = path[end + 1];
        path[end + 1] = L'\0';  // the folder with its backslash
        JoinPath(folder, {path});
        path[end + 1] = keep;
        int next = end + 1;
        while (next < n && path[next] != L'\\') ++next;
        bool root = end == 2;
        if (root && GetDriveTypeW(folder) == DRIVE_REMOTE) {
            why = L"is on a network drive";
            return false;
        }
        DWORD attributes = GetFileAttributesW(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // made by the installer
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            why = L"is a file";
            return false;
        }
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            why = L"is a link to another folder";
            return false;
        }
        bool createsBelow = false;
        if (next < n) {
            WCHAR child[MAX_PATH];
            lstrcpynW(child, path, next + 2);
            createsBelow = GetFileAttributesW(child) == INVALID_FILE_ATTRIBUTES;
        }
        PSECURITY_DESCRIPTOR sd = nullptr;
        DWORD r = GetNamedSecurityInfoW(folder, SE_FILE_OBJECT,
                                        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                        nullptr, nullptr, nullptr, nullptr, &sd);
        why = r == ERROR_SUCCESS ? WhyReplaceable(sd, {root, createsBelow}, installer)
                                 : L"has permissions that cannot be read";
        LocalFree(sd);
        if (why) return false;
        end = next;
    }
    return true;
}
