#include "FindCatalogue.h"

#include <cstdlib>

#include "PathJoinW.h"

namespace {

// Reads a folder value of the map; a value that fills the buffer may have
// been cut, so it counts as empty.
void ReadFolder(LPCWSTR mapPath, LPCWSTR key, WCHAR (&folder)[MAX_PATH]) {
    DWORD n = GetPrivateProfileStringW(L"Folder", key, L"", folder, ARRAYSIZE(folder), mapPath);
    if (n + 1 >= ARRAYSIZE(folder)) folder[0] = L'\0';
}

// A candidate is accepted when it fits and is a file (a missing path reports
// every attribute bit set, the folder bit among them).
bool TryFolder(LPCWSTR baseDir, LPCWSTR folder, LPCWSTR fileName, WCHAR (&pathOut)[MAX_PATH]) {
    if (folder[0] == L'\0') return false;
    WCHAR candidate[MAX_PATH];
    if (!JoinPath(candidate, {baseDir, folder, L"\\", fileName})) return false;
    if (GetFileAttributesW(candidate) & FILE_ATTRIBUTE_DIRECTORY) return false;
    return JoinPath(pathOut, {candidate});
}

}  // namespace

BOOL FindCatalogueFileIn(LPCWSTR baseDir, LPCWSTR fileName, WCHAR (&pathOut)[MAX_PATH]) {
    WCHAR mapPath[MAX_PATH];
    if (!JoinPath(mapPath, {baseDir, L"Language.ini"})) return FALSE;

    WCHAR langKey[16];
    wsprintfW(langKey, L"0x%04x", GetSystemDefaultLangID());

    WCHAR folder[MAX_PATH];
    ReadFolder(mapPath, langKey, folder);
    if (TryFolder(baseDir, folder, fileName, pathOut)) return TRUE;
    ReadFolder(mapPath, L"Default", folder);
    return TryFolder(baseDir, folder, fileName, pathOut) ? TRUE : FALSE;
}

BOOL FindCatalogueFile(LPCWSTR fileName, WCHAR (&pathOut)[MAX_PATH]) {
    WCHAR exePath[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, exePath, ARRAYSIZE(exePath));
    if (n == 0 || n >= ARRAYSIZE(exePath)) return FALSE;  // failed or cut short

    WCHAR drive[_MAX_DRIVE];
    WCHAR dir[_MAX_DIR];
    if (_wsplitpath_s(exePath, drive, ARRAYSIZE(drive), dir, ARRAYSIZE(dir), nullptr, 0,
                      nullptr, 0) != 0)
        return FALSE;
    WCHAR baseDir[MAX_PATH];
    if (!JoinPath(baseDir, {drive, dir})) return FALSE;
    return FindCatalogueFileIn(baseDir, fileName, pathOut);
}
