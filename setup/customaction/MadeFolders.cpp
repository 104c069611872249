#include "MadeFolders.h"

#include <msiquery.h>

#include <cwchar>

#include "ActionLog.h"

const WCHAR kMadeFoldersProperty[] = L"POWERKEEPMADEFOLDERS";

namespace {

// Room for every ancestor of a MAX_PATH folder, joined.
const size_t kListChars = 8 * MAX_PATH;

bool IsFolder(LPCWSTR path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// installDir cut after the backslash at end, as its own string in out.
void Prefix(LPCWSTR installDir, size_t end, WCHAR (&out)[MAX_PATH]) {
    std::wmemcpy(out, installDir, end + 1);
    out[end + 1] = L'\0';
}

// True for installDir itself or one of its ancestors below the root, given
// with its trailing backslash.
bool IsOwnFolder(LPCWSTR installDir, LPCWSTR folder, size_t length) {
    size_t n = std::wcslen(installDir);
    if (length == 0 || length > n || folder[length - 1] != L'\\') return false;
    WCHAR prefix[MAX_PATH];
    if (n >= MAX_PATH) return false;
    Prefix(installDir, length - 1, prefix);
    // Not a root such as "C:\" or "\\server\share\".
    LPCWSTR rest = prefix + (prefix[0] == L'\\' && prefix[1] == L'\\' ? 2 : 0);
    int separators = 0;
    for (LPCWSTR p = rest; *p; ++p) separators += *p == L'\\';
    bool belowRoot = prefix[0] == L'\\' ? separators >= 3 : separators >= 2;
    return belowRoot && CompareStringOrdinal(prefix, static_cast<int>(length), folder,
                                             static_cast<int>(length), TRUE) == CSTR_EQUAL;
}

bool Append(LPWSTR list, LPCWSTR folder, size_t length) {
    size_t used = std::wcslen(list);
    if (used + length + 2 > kListChars) return false;
    if (used) list[used++] = L'|';
    std::wmemcpy(list + used, folder, length);
    list[used + length] = L'\0';
    return true;
}

// The remembered list, each entry kept only when it is an own folder.
void KeepOwn(LPCWSTR installDir, LPCWSTR remembered, LPWSTR list) {
    list[0] = L'\0';
    for (LPCWSTR p = remembered; *p;) {
        LPCWSTR bar = std::wcschr(p, L'|');
        size_t length = bar ? static_cast<size_t>(bar - p) : std::wcslen(p);
        if (IsOwnFolder(installDir, p, length)) Append(list, p, length);
        p += length + (bar ? 1 : 0);
    }
}

// The folders from installDir up to the first one that exists, deepest
// first. Only a folder the system reports missing counts: one whose
// attributes cannot be read may exist, and ends the list.
void Missing(LPCWSTR installDir, LPWSTR list) {
    list[0] = L'\0';
    size_t n = std::wcslen(installDir);
    if (n >= MAX_PATH) return;
    for (size_t end = n; end-- > 0;) {
        if (installDir[end] != L'\\' || !IsOwnFolder(installDir, installDir, end + 1)) continue;
        WCHAR folder[MAX_PATH];
        Prefix(installDir, end, folder);
        if (GetFileAttributesW(folder) != INVALID_FILE_ATTRIBUTES) return;
        DWORD error = GetLastError();
        if ((error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) ||
            !Append(list, folder, end + 1))
            return;
    }
}

}  // namespace

UINT __stdcall PlanFolders(MSIHANDLE install) {
    WCHAR installDir[MAX_PATH], remembered[kListChars], list[kListChars];
    DWORD cch = ARRAYSIZE(installDir);
    if (MsiGetPropertyW(install, L"INSTALLDIR", installDir, &cch) != ERROR_SUCCESS || !cch) {
        LogInfo(install, L"PlanFolders: INSTALLDIR unusable");
        return ERROR_SUCCESS;
    }
    cch = ARRAYSIZE(remembered);
    if (MsiGetPropertyW(install, kMadeFoldersProperty, remembered, &cch) == ERROR_SUCCESS && cch)
        KeepOwn(installDir, remembered, list);
    else
        Missing(installDir, list);
    MsiSetPropertyW(install, kMadeFoldersProperty, list);
    MsiSetPropertyW(install, L"RemoveMadeFolders", list);
    LogInfo(install, L"PlanFolders: made by the installation: [1]", {list});
    return ERROR_SUCCESS;
}

UINT __stdcall RemoveMadeFolders(MSIHANDLE install) {
    WCHAR list[kListChars];
    DWORD cch = ARRAYSIZE(list);
    if (MsiGetPropertyW(install, L"CustomActionData", list, &cch) != ERROR_SUCCESS) return ERROR_SUCCESS;
    for (LPWSTR p = list; *p;) {
        LPWSTR bar = std::wcschr(p, L'|');
        if (bar) *bar = L'\0';
        if (IsFolder(p) && !RemoveDirectoryW(p))
            LogInfo(install, L"RemoveMadeFolders: [1] stays (error [2])",
                    {p, Number(GetLastError()).text});
        if (!bar) break;
        p = bar + 1;
    }
    return ERROR_SUCCESS;
}
