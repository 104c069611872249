/*
 * Passes INSTALLDIR to InstallDirIsSafe, which judges it from the drive's root down, and turns the
 * verdict into the action's result.
 */
#include "InstallDirCheck.h"

#include <msiquery.h>

#include "ActionLog.h"
#include "FolderTrust.h"

UINT __stdcall CheckInstallDir(MSIHANDLE install) {
    WCHAR dir[MAX_PATH];
    DWORD cch = ARRAYSIZE(dir);
    // An unset property succeeds with cch 0; a value that does not fit in dir returns
    // ERROR_MORE_DATA.
    if (MsiGetPropertyW(install, L"INSTALLDIR", dir, &cch) != ERROR_SUCCESS || cch == 0) {
        LogInfo(install, L"CheckInstallDir: INSTALLDIR is missing or too long");
        return ERROR_INSTALL_FAILURE;
    }
    // Sid() points into this object's own buffer, so it must outlive the check.
    WineStandIn standIn;
    WCHAR folder[MAX_PATH];
    LPCWSTR why = nullptr;
    if (InstallDirIsSafe(dir, standIn.Sid(), folder, why)) {
        LogInfo(install, L"CheckInstallDir: [1] and the folders above it are for administrators only",
                {dir});
        return ERROR_SUCCESS;
    }
    LogInfo(install,
            L"CheckInstallDir: INSTALLDIR [1] refused: [2] [3]. Install into Program Files or "
            L"into a folder that only administrators can change",
            {dir, folder, why});
    return ERROR_INSTALL_FAILURE;
}
