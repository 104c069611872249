#include "CatalogueSweep.h"

#include <shlobj.h>

#include <cwchar>

#include "MenuglotCall.h"
#include "PathJoin.h"

namespace {

// A name from the catalogue, empty when missing. False when it is too long
// to be part of any path: it is then cut, and must not be used.
bool ReadEntry(LPCWSTR catalogue, LPCWSTR key, WCHAR (&value)[MAX_PATH]) {
    return GetPrivateProfileStringW(L"SMLocalize", key, L"", value, MAX_PATH, catalogue) <
           MAX_PATH - 1;
}

bool ReadEntry(LPCWSTR catalogue, LPCWSTR format, int n, WCHAR (&value)[MAX_PATH]) {
    WCHAR key[32];
    wsprintfW(key, format, n);
    return ReadEntry(catalogue, key, value);
}

bool IsDotOrDotDot(LPCWSTR name) {
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

// A name that stays inside the application folder.
bool IsPlainName(LPCWSTR name) {
    return name[0] && !IsDotOrDotDot(name) && !std::wcspbrk(name, L"\\/:");
}

// Renames LocalName<n> back to BaseName<n> in the catalogue's AppName folder,
// pair by pair until the first missing key, as Menuglot reads the list.
int RestoreByCatalogue(LPCWSTR catalogue, LPCWSTR programs, int* skipped) {
    WCHAR app[MAX_PATH];
    if (!ReadEntry(catalogue, L"AppName", app)) {
        ++*skipped;
        return 0;
    }
    if (!IsPlainName(app)) return 0;
    int renamed = 0;
    for (int n = 0;; ++n) {
        WCHAR local[MAX_PATH], base[MAX_PATH];
        bool localFits = ReadEntry(catalogue, L"LocalName%d", n, local);
        bool baseFits = ReadEntry(catalogue, L"BaseName%d", n, base);
        if (!local[0] || !base[0]) break;
        if (!IsPlainName(local) || !IsPlainName(base) || std::wcscmp(local, base) == 0) continue;
        WCHAR from[MAX_PATH], to[MAX_PATH];
        if (!localFits || !baseFits || !JoinPath(from, {programs, L"\\", app, L"\\", local}) ||
            !JoinPath(to, {programs, L"\\", app, L"\\", base})) {
            ++*skipped;
            continue;
        }
        if (MoveFileW(from, to)) ++renamed;
    }
    return renamed;
}

}  // namespace

int RestoreUnderEveryCatalogue(LPCWSTR installDir, int* skipped) {
    *skipped = 0;
    WCHAR programs[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT,
                                programs)))
        return 0;
    WCHAR catalogueName[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, kCatalogueName, -1, catalogueName, ARRAYSIZE(catalogueName));

    // Every language folder of the install folder that holds the catalogue.
    WCHAR pattern[MAX_PATH];
    if (!JoinPath(pattern, {installDir, L"*"})) {
        ++*skipped;
        return 0;
    }
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW(pattern, &fd);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int renamed = 0;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsDotOrDotDot(fd.cFileName))
            continue;
        WCHAR catalogue[MAX_PATH];
        if (!JoinPath(catalogue, {installDir, fd.cFileName, L"\\", catalogueName})) {
            ++*skipped;
            continue;
        }
        DWORD attributes = GetFileAttributesW(catalogue);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        renamed += RestoreByCatalogue(catalogue, programs, skipped);
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    return renamed;
}
