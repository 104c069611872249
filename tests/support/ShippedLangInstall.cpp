/*
 * Copies the source tree's lang folder, subfolders included, into a folder the caller names.
 */
#include "ShippedLangInstall.h"

#include <windows.h>

namespace pktest {

namespace {

// Both paths must end in a backslash, since names are appended directly. An existing target folder
// is reused and its files overwritten.
bool CopyTree(const std::wstring& from, const std::wstring& to) {
    if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((from + L"*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        // The copy stands before "&& ok", so one failure doesn't skip later entries but still
        // makes the result false.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyTree(from + name + L"\\", to + name + L"\\") && ok;
        else
            ok = CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE) && ok;
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return ok;
}

}  // namespace

std::wstring ShippedLangDir() { return PK_SOURCE_DIR_W L"\\lang\\"; }

bool InstallShippedLang(const std::wstring& dir) { return CopyTree(ShippedLangDir(), dir); }

}  // namespace pktest
