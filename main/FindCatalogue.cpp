#include "FindCatalogue.h"

#include <cstdlib>
#include <initializer_list>
#include <cwchar>

#include "TextMgr.h"

namespace {

// Joins the parts into out (MAX_PATH characters); false when the result
// would not fit, in which case the candidate is not used.
bool Join(LPWSTR out, std::initializer_list<LPCWSTR> parts) {
    size_t used = 0;
    for (LPCWSTR part : parts) {
        size_t n = std::wcslen(part);
        if (used + n >= MAX_PATH) return false;
        std::wmemcpy(out + used, part, n);
        used += n;
    }
    out[used] = L'\0';
    return true;
}

// A catalogue candidate for a folder value of the map: accepted when it
// fits and is a file (a missing path reports every attribute bit set).
bool TryFolder(LPCWSTR baseDir, LPCWSTR folder, LPCWSTR fileName, LPWSTR pathOut) {
    if (folder[0] == L'\0') return false;
    WCHAR candidate[MAX_PATH];
    if (!Join(candidate, {baseDir, folder, L"\\", fileName})) return false;
    if (GetFileAttributesW(candidate) & FILE_ATTRIBUTE_DIRECTORY) return false;
    std::wmemcpy(pathOut, candidate, std::wcslen(candidate) + 1);
    return true;
}

}  // namespace

BOOL FindCatalogueFileIn(LPCWSTR baseDir, LPCWSTR fileName, LPWSTR pathOut) {
    WCHAR mapPath[MAX_PATH];
    if (!Join(mapPath, {baseDir, L"Language.ini"})) return FALSE;

    WCHAR langKey[16];
    wsprintfW(langKey, L"0x%04x", GetSystemDefaultLangID());

    WCHAR folder[MAX_PATH];
    GetPrivateProfileStringW(L"Folder", langKey, L"", folder, ARRAYSIZE(folder), mapPath);
    if (TryFolder(baseDir, folder, fileName, pathOut)) return TRUE;

    GetPrivateProfileStringW(L"Folder", L"Default", L"", folder, ARRAYSIZE(folder), mapPath);
    return TryFolder(baseDir, folder, fileName, pathOut) ? TRUE : FALSE;
}

BOOL FindCatalogueFile(LPCWSTR fileName, LPWSTR pathOut) {
    WCHAR exePath[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, exePath, ARRAYSIZE(exePath));
    if (n == 0 || n >= ARRAYSIZE(exePath)) return FALSE;  // failed or cut short

    WCHAR drive[_MAX_DRIVE];
    WCHAR dir[_MAX_DIR];
    if (_wsplitpath_s(exePath, drive, ARRAYSIZE(drive), dir, ARRAYSIZE(dir), nullptr, 0,
                      nullptr, 0) != 0)
        return FALSE;
    WCHAR baseDir[MAX_PATH];
    if (!Join(baseDir, {drive, dir})) return FALSE;
    return FindCatalogueFileIn(baseDir, fileName, pathOut);
}
