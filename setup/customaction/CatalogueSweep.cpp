#include "CatalogueSweep.h"

#include <shlobj.h>

#include <string>

#include "MenuglotCall.h"

namespace {

std::wstring ReadEntry(const std::wstring& catalogue, const wchar_t* key) {
    wchar_t value[512];
    GetPrivateProfileStringW(L"SMLocalize", key, L"", value, ARRAYSIZE(value), catalogue.c_str());
    return value;
}

std::wstring ReadEntry(const std::wstring& catalogue, const wchar_t* format, int n) {
    wchar_t key[32];
    wsprintfW(key, format, n);
    return ReadEntry(catalogue, key);
}

// A name that stays inside the application folder.
bool IsPlainName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"\\/:") == std::wstring::npos;
}

// Renames LocalName<n> back to BaseName<n> in the catalogue's AppName folder,
// pair by pair until the first missing key, as Menuglot reads the list.
int RestoreByCatalogue(const std::wstring& catalogue, const std::wstring& programs) {
    std::wstring app = ReadEntry(catalogue, L"AppName");
    if (!IsPlainName(app)) return 0;
    std::wstring folder = programs + L"\\" + app + L"\\";
    int renamed = 0;
    for (int n = 0;; ++n) {
        std::wstring local = ReadEntry(catalogue, L"LocalName%d", n);
        std::wstring base = ReadEntry(catalogue, L"BaseName%d", n);
        if (local.empty() || base.empty()) break;
        if (!IsPlainName(local) || !IsPlainName(base) || local == base) continue;
        if (MoveFileW((folder + local).c_str(), (folder + base).c_str())) ++renamed;
    }
    return renamed;
}

}  // namespace

int RestoreUnderEveryCatalogue(LPCWSTR installDir) {
    wchar_t programs[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT,
                                programs)))
        return 0;
    wchar_t catalogueName[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, kCatalogueName, -1, catalogueName, ARRAYSIZE(catalogueName));

    // Every language folder of the install folder that holds the catalogue.
    std::wstring dir = installDir;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((dir + L"*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int renamed = 0;
    do {
        std::wstring name = fd.cFileName;
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == L"." || name == L"..")
            continue;
        std::wstring catalogue = dir + name + L"\\" + catalogueName;
        DWORD attributes = GetFileAttributesW(catalogue.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        renamed += RestoreByCatalogue(catalogue, programs);
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    return renamed;
}
