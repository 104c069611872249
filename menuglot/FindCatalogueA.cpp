#include "FindCatalogueA.h"

#include <cstring>

#include "PathJoinA.h"
#include "SafeName.h"

namespace {

// Reads a folder value of the map; a value that fills the buffer may have
// been cut, so it counts as empty.
void ReadFolder(LPCSTR mapPath, LPCSTR key, CHAR (&folder)[MAX_PATH]) {
    DWORD n = GetPrivateProfileStringA("Folder", key, "", folder, ARRAYSIZE(folder), mapPath);
    if (n + 1 >= ARRAYSIZE(folder)) folder[0] = '\0';
}

// A candidate is accepted when its folder lies below the install directory,
// it fits and is a file (a missing path reports every attribute bit set, the
// folder bit among them).
bool TryFolder(LPCSTR installDir, LPCSTR folder, LPCSTR fileName, CHAR (&pathOut)[MAX_PATH]) {
    if (!IsRelativeFolderPath(folder)) return false;
    CHAR candidate[MAX_PATH];
    if (!JoinPath(candidate, ARRAYSIZE(candidate), {installDir, folder, "\\", fileName}))
        return false;
    if (GetFileAttributesA(candidate) & FILE_ATTRIBUTE_DIRECTORY) return false;
    std::memcpy(pathOut, candidate, sizeof(candidate));
    return true;
}

}  // namespace

bool FindCatalogueFileA(LPCSTR installDir, LPCSTR fileName, CHAR (&pathOut)[MAX_PATH]) {
    CHAR mapPath[MAX_PATH];
    if (!JoinPath(mapPath, ARRAYSIZE(mapPath), {installDir, "Language.ini"})) return false;

    CHAR langKey[16];
    wsprintfA(langKey, "0x%04x", GetSystemDefaultLangID());

    CHAR folder[MAX_PATH];
    ReadFolder(mapPath, langKey, folder);
    if (TryFolder(installDir, folder, fileName, pathOut)) return true;
    ReadFolder(mapPath, "Default", folder);
    return TryFolder(installDir, folder, fileName, pathOut);
}
