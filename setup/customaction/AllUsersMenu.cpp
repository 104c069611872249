/*
 * Accepts a menu folder only if its path starts with the shell's all-users Programs folder and the
 * rest is a plain relative path.
 */
#include "AllUsersMenu.h"

#include <shlobj.h>

#include "ActionLog.h"
#include "PathJoinAny.h"
#include "SafeName.h"

bool InAllUsersPrograms(MSIHANDLE install, LPCWSTR action, LPCWSTR menuDir) {
    WCHAR programs[MAX_PATH] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT,
                                programs))) {
        LogInfo(install, L"[1]: the all-users Programs folder is unknown; nothing renamed", {action});
        return false;
    }
    // menuDir is the Programs folder, a backslash, and plain names each
    // ending with a backslash.
    int n = lstrlenW(programs);
    WCHAR below[MAX_PATH];
    // The length test comes first, so the later indexing stays inside menuDir and below is not
    // empty. The backslash test refuses a sibling such as "Programs2".
    bool inside = lstrlenW(menuDir) > n + 1 &&
                  CompareStringOrdinal(menuDir, n, programs, n, TRUE) == CSTR_EQUAL &&
                  menuDir[n] == L'\\' && JoinPath(below, {menuDir + n + 1});
    if (inside) {
        // "App\" becomes "App", since IsRelativeFolderPath refuses an empty last component; it
        // also refuses "..", which would climb out again.
        below[lstrlenW(below) - 1] = L'\0';  // the trailing backslash
        inside = IsRelativeFolderPath(below);
    }
    if (!inside)
        LogInfo(install, L"[1]: [2] is not below the all-users Programs folder [3]; nothing renamed",
                {action, menuDir, programs});
    return inside;
}
