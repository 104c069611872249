#include "InstallDirCheck.h"

#include <msiquery.h>

#include "ActionLog.h"
#include "FolderTrust.h"

namespace {

// The account this action runs as: the installing administrator, or
// SYSTEM under a deployment tool.
struct TokenUserSid {
    TokenUserSid() {
        HANDLE token = nullptr;
        if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token) &&
            !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return;
        DWORD size = 0;
        if (GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &size))
            sid = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;
        CloseHandle(token);
    }
    alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    PSID sid = nullptr;
};

}  // namespace

UINT __stdcall CheckInstallDir(MSIHANDLE install) {
    WCHAR dir[MAX_PATH];
    DWORD cch = ARRAYSIZE(dir);
    if (MsiGetPropertyW(install, L"INSTALLDIR", dir, &cch) != ERROR_SUCCESS || cch == 0) {
        LogInfo(install, L"CheckInstallDir: INSTALLDIR is missing or too long");
        return ERROR_INSTALL_FAILURE;
    }
    TokenUserSid installer;
    WCHAR folder[MAX_PATH];
    LPCWSTR why = nullptr;
    if (InstallDirIsSafe(dir, installer.sid, folder, why)) {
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
