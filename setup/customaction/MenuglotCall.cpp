#include "MenuglotCall.h"

#include <msiquery.h>

#include "ActionLog.h"
#include "PathJoin.h"

const char kCatalogueName[] = "PWKMSG.ini";

namespace {

using MenuglotExport = int(WINAPI*)(LPCSTR installDir, LPCSTR catalogName);

// The install folder from CustomActionData; false when it is missing, has
// no trailing backslash or does not fit, as Menuglot appends names to it.
bool ReadInstallDir(MSIHANDLE install, char* dir, DWORD cchDir) {
    DWORD cch = cchDir;
    if (MsiGetPropertyA(install, "CustomActionData", dir, &cch) != ERROR_SUCCESS) return false;
    return cch > 0 && dir[cch - 1] == '\\';
}

// Menuglot.dll from the install folder and nowhere else: by full path, with
// its own folder first for anything it loads in turn.
HMODULE LoadMenuglot(const char* installDir) {
    char path[MAX_PATH];
    if (!JoinPath(path, {installDir, "Menuglot.dll"})) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

void CallMenuglot(MSIHANDLE install, const char* exportName) {
    char dir[MAX_PATH];
    if (!ReadInstallDir(install, dir, sizeof(dir))) {
        LogInfo(install, "%s: no install folder in CustomActionData", exportName);
        return;
    }
    HMODULE menuglot = LoadMenuglot(dir);
    if (!menuglot) {
        LogInfo(install, "%s: cannot load %sMenuglot.dll (error %lu)", exportName, dir,
                GetLastError());
        return;
    }
    auto fn = reinterpret_cast<MenuglotExport>(
        reinterpret_cast<void*>(GetProcAddress(menuglot, exportName)));
    if (fn) {
        int result = fn(dir, kCatalogueName);
        LogInfo(install, "%s(%s, %s) returned %d", exportName, dir, kCatalogueName, result);
    } else {
        LogInfo(install, "%s: not exported by %sMenuglot.dll", exportName, dir);
    }
    FreeLibrary(menuglot);
}
