#include "FolderTrust.h"

#include <aclapi.h>

#include <cwchar>

#include "PathJoinAny.h"

namespace {

// SYSTEM, Administrators, TrustedInstaller; CREATOR OWNER and OWNER RIGHTS
// stand for the owner, which WhyReplaceable has found to be one of them.
// Laid out as the platform lays out a SID (revision, count, authority,
// sub-authorities), so that no conversion can fail on the way to a verdict.
struct KnownSid {
    BYTE revision, count;
    BYTE authority[6];
    DWORD sub[6];
};
const KnownSid kTrusted[] = {
    {1, 1, {0, 0, 0, 0, 0, 5}, {18}},
    {1, 2, {0, 0, 0, 0, 0, 5}, {32, 544}},
    {1, 6, {0, 0, 0, 0, 0, 5}, {80, 956008885u, 3418522649u, 1831038044u, 1853292631u, 2271478464u}},
    {1, 1, {0, 0, 0, 0, 0, 3}, {0}},
    {1, 1, {0, 0, 0, 0, 0, 3}, {4}}};

bool IsTrusted(PSID sid, PSID standIn) {
    if (standIn && EqualSid(sid, standIn)) return true;
    for (const KnownSid& trusted : kTrusted)
        if (EqualSid(sid, const_cast<KnownSid*>(&trusted))) return true;
    return false;
}

// Rights that let their holder replace what lies in or below a folder.
const DWORD kTakeOver = DELETE | WRITE_DAC | WRITE_OWNER;
const DWORD kWriteIn = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD;

// The SID at offset in the entry, or null when it does not fit in it.
PSID SidAt(ACE_HEADER* ace, DWORD offset) {
    if (offset + 8 > ace->AceSize) return nullptr;
    auto* sid = reinterpret_cast<BYTE*>(ace) + offset;
    if (offset + GetSidLengthRequired(sid[1]) > ace->AceSize || !IsValidSid(sid)) return nullptr;
    return sid;
}

// The right holders of an entry that grants (up to two: a compound entry
// names a server and a client), its rights in mask; false for an entry
// that grants nothing. unreadable is set for an entry of a type that is
// not known or does not fit.
bool Grants(ACE_HEADER* ace, DWORD& mask, PSID (&sids)[2], bool& unreadable) {
    sids[0] = sids[1] = nullptr;
    unreadable = false;
    DWORD offset = sizeof(ACE_HEADER) + sizeof(DWORD);  // past the mask
    switch (ace->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
        break;
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE: {
        // Grants on the whole folder without an object type, and files
        // have no object types to narrow it: counted either way.
        if (offset + sizeof(DWORD) > ace->AceSize) {
            unreadable = true;
            return false;
        }
        DWORD flags = *reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(ace) + offset);
        offset += sizeof(DWORD);
        if (flags & ACE_OBJECT_TYPE_PRESENT) offset += sizeof(GUID);
        if (flags & ACE_INHERITED_OBJECT_TYPE_PRESENT) offset += sizeof(GUID);
        break;
    }
    case ACCESS_ALLOWED_COMPOUND_ACE_TYPE:
        offset += 2 * sizeof(USHORT);  // compound type, reserved
        sids[1] = SidAt(ace, offset);
        if (!sids[1]) break;
        offset += GetLengthSid(sids[1]);
        break;
    case ACCESS_DENIED_ACE_TYPE:
    case ACCESS_DENIED_OBJECT_ACE_TYPE:
    case ACCESS_DENIED_CALLBACK_ACE_TYPE:
    case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE:
    case SYSTEM_AUDIT_ACE_TYPE:
    case SYSTEM_AUDIT_OBJECT_ACE_TYPE:
    case SYSTEM_AUDIT_CALLBACK_ACE_TYPE:
    case SYSTEM_AUDIT_CALLBACK_OBJECT_ACE_TYPE:
    case SYSTEM_ALARM_ACE_TYPE:
    case SYSTEM_ALARM_OBJECT_ACE_TYPE:
    case SYSTEM_ALARM_CALLBACK_ACE_TYPE:
    case SYSTEM_ALARM_CALLBACK_OBJECT_ACE_TYPE:
    case SYSTEM_MANDATORY_LABEL_ACE_TYPE:
        return false;  // takes rights away, or grants none
    default:
        unreadable = true;
        return false;
    }
    sids[0] = SidAt(ace, offset);
    if (!sids[0] || (ace->AceType == ACCESS_ALLOWED_COMPOUND_ACE_TYPE && !sids[1])) {
        unreadable = true;
        return false;
    }
    mask = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace)->Mask;
    return true;
}

// Whether name (length characters) is a device's: CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, COM1-9, LPT1-9 (and the superscript ones), in any case
// and with any extension, which Windows opens as the device, not a folder.
bool IsDeviceName(LPCWSTR name, int length) {
    int base = 0;
    while (base < length && name[base] != L'.') ++base;
    while (base > 0 && name[base - 1] == L' ') --base;
    for (LPCWSTR device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (CompareStringOrdinal(name, base, device, -1, TRUE) == CSTR_EQUAL) return true;
    return base == 4 &&
           (CompareStringOrdinal(name, 3, L"COM", 3, TRUE) == CSTR_EQUAL ||
            CompareStringOrdinal(name, 3, L"LPT", 3, TRUE) == CSTR_EQUAL) &&
           ((name[3] >= L'1' && name[3] <= L'9') || wcschr(L"\u00b9\u00b2\u00b3", name[3]));
}

// Null when each folder name in path, separated by '\' alone, names the
// folder as it is; else why not: a '/', a stream (':'), a wildcard, a
// control character, a name ending with '.' or ' ' (which Windows drops,
// "." and ".." among them), a device's name.
LPCWSTR WhyNotPlain(LPCWSTR path) {
    LPCWSTR begin = path;
    for (LPCWSTR p = path;; ++p) {
        if (*p == L'\0' || *p == L'\\') {
            if (p == begin || p[-1] == L'.' || p[-1] == L' ') return L"is not a plain path";
            if (IsDeviceName(begin, static_cast<int>(p - begin))) return L"names a device (CON, NUL, COM1...)";
            if (*p == L'\0') return nullptr;
            begin = p + 1;
        } else if (*p < 32 || wcschr(L"/:*?\"<>|", *p)) {
            return L"is not a plain path";
        }
    }
}

// Whether path (ending with '\') is the Windows folder or lies below it,
// where WoW64 shows this 32-bit action other folders than the installer
// writes (System32 is SysWOW64 here).
bool IsInWindowsFolder(LPCWSTR path) {
    WCHAR windows[MAX_PATH];
    UINT n = GetSystemWindowsDirectoryW(windows, ARRAYSIZE(windows));
    if (n == 0 || n >= ARRAYSIZE(windows) - 1) return true;  // cannot tell
    if (windows[n - 1] != L'\\') windows[n++] = L'\\';
    return lstrlenW(path) >= static_cast<int>(n) &&
           CompareStringOrdinal(path, n, windows, n, TRUE) == CSTR_EQUAL;
}

// Null when folder (an existing folder, ending with '\') is named by its
// long name; else why not: an 8.3 short name is another spelling of it.
LPCWSTR WhyNotLongName(LPCWSTR folder) {
    WCHAR name[MAX_PATH];
    DWORD n = GetLongPathNameW(folder, name, ARRAYSIZE(name));
    if (n == 0 || n >= ARRAYSIZE(name)) return L"has a long name that cannot be read";
    return CompareStringOrdinal(name, -1, folder, -1, TRUE) == CSTR_EQUAL
               ? nullptr
               : L"is a short (8.3) name: give the folder's long name";
}

// Null when root ("X:\") is the letter of a local fixed volume; else why
// not. A letter that subst or a mapping made names a folder or a share, and
// may name another tree, or none, for SYSTEM than for the installing user.
LPCWSTR WhyNotLocalFixedDrive(LPCWSTR root) {
    const WCHAR kVolume[] = L"\\Device\\HarddiskVolume";
    const size_t kVolumeChars = ARRAYSIZE(kVolume) - 1;
    WCHAR drive[3] = {root[0], L':', L'\0'};
    WCHAR device[MAX_PATH];
    if (!QueryDosDeviceW(drive, device, ARRAYSIZE(device)) ||
        wcsncmp(device, kVolume, kVolumeChars) != 0 || !device[kVolumeChars] ||
        wcsspn(device + kVolumeChars, L"0123456789") != wcslen(device + kVolumeChars))
        return L"is not the letter of a local volume (subst or mapped)";
    if (GetDriveTypeW(root) != DRIVE_FIXED) return L"is not on a fixed drive";
    return nullptr;
}

}  // namespace

LPCWSTR WhyReplaceable(PSECURITY_DESCRIPTOR sd, FolderPlace place, PSID standIn) {
    PSID owner = nullptr;
    BOOL defaulted = FALSE, present = FALSE;
    PACL dacl = nullptr;
    if (!sd || !GetSecurityDescriptorOwner(sd, &owner, &defaulted) || !owner)
        return L"has no owner";
    if (!IsTrusted(owner, standIn)) return L"is owned by an account that is not an administrator";
    if (!GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) || !present || !dacl)
        return L"has no permissions: everyone may change it";
    // What others may do to this folder, and to a folder made in it. At
    // the root: delete what is in it, change its permissions or take it
    // over, and make folders in it when the installer makes one there.
    DWORD here = place.root ? FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER : kTakeOver | kWriteIn;
    if (place.root && place.createsBelow) here |= FILE_ADD_SUBDIRECTORY;
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                               FILE_ALL_ACCESS};
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        DWORD mask = 0;
        PSID sids[2];
        bool unreadable = false;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) return L"has unreadable permissions";
        if (!Grants(header, mask, sids, unreadable)) {
            if (unreadable) return L"has permissions of a kind this check does not know";
            continue;
        }
        if (IsTrusted(sids[0], standIn) && (!sids[1] || IsTrusted(sids[1], standIn))) continue;
        MapGenericMask(&mask, &mapping);
        if (!(header->AceFlags & INHERIT_ONLY_ACE) && (mask & here))
            return L"lets another account write in it, delete or take it over";
        if (place.createsBelow && (header->AceFlags & CONTAINER_INHERIT_ACE) &&
            (mask & (kTakeOver | kWriteIn)))
            return L"gives the folders made in it to another account to write, delete or take over";
    }
    return nullptr;
}

WineStandIn::WineStandIn(HMODULE ntdll) {
    if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) return;
    HANDLE token = nullptr;
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token) &&
        // The process's account only when the thread has none of its own.
        (GetLastError() != ERROR_NO_TOKEN ||
         !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)))
        return;
    DWORD size = 0;
    if (GetTokenInformation(token, TokenUser, buffer_, sizeof(buffer_), &size))
        sid_ = reinterpret_cast<TOKEN_USER*>(buffer_)->User.Sid;
    CloseHandle(token);
}

bool InstallDirIsSafe(LPCWSTR installDir, PSID standIn, WCHAR (&folder)[MAX_PATH], LPCWSTR& why) {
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
    why = WhyNotPlain(path + 3);
    path[n - 1] = L'\\';
    if (why) {
        JoinPath(folder, {installDir});
        return false;
    }
    if (IsInWindowsFolder(path)) {
        JoinPath(folder, {installDir});
        why = L"is in the Windows folder";
        return false;
    }
    JoinPath(folder, {L"?:\\"});
    folder[0] = path[0];
    why = WhyNotLocalFixedDrive(folder);
    if (why) return false;
    // From the root down, while the folders exist: each folder's attributes
    // are read once, before the folder above it is judged (which depends on
    // whether the installer makes this one).
    DWORD attributes = GetFileAttributesW(folder);
    DWORD error = GetLastError();
    for (int end = 2; end < n;) {
        bool root = end == 2;
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            // Only a folder that is not there is the installer's to make;
            // one this account cannot read may be anyone's.
            if (!root && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
                return true;
            why = L"cannot be read";
            return false;
        }
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            why = L"is a file";
            return false;
        }
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            why = L"is a link to another folder";
            return false;
        }
        why = WhyNotLongName(folder);
        if (why) return false;
        int next = end + 1;
        while (next < n && path[next] != L'\\') ++next;
        WCHAR child[MAX_PATH] = L"";
        if (next < n) {
            lstrcpynW(child, path, next + 2);  // with its backslash
            attributes = GetFileAttributesW(child);
            error = GetLastError();
        }
        bool createsBelow = child[0] && attributes == INVALID_FILE_ATTRIBUTES;
        PSECURITY_DESCRIPTOR sd = nullptr;
        DWORD r = GetNamedSecurityInfoW(folder, SE_FILE_OBJECT,
                                        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                        nullptr, nullptr, nullptr, nullptr, &sd);
        why = r == ERROR_SUCCESS ? WhyReplaceable(sd, {root, createsBelow}, standIn)
                                 : L"has permissions that cannot be read";
        LocalFree(sd);
        if (why) return false;
        JoinPath(folder, {child});
        end = next;
    }
    return true;
}
