/*
 * Asks the process token for its user; the SID returned points into account, which must outlive
 * its use.
 */
#include "ProcessUser.h"

PSID ReadProcessUser(ProcessUser* account) {
    PSID sid = nullptr;
    HANDLE token;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD length;
        if (GetTokenInformation(token, TokenUser, account, sizeof(*account), &length)) sid = account->user.User.Sid;
        CloseHandle(token);
    }
    return sid;
}
