#include "CcCheckDualExec.h"

#include <aclapi.h>
#include <sddl.h>

#include "RunOutcome.h"
#include "StartupHooks.h"

namespace {
const int kMaxAttempts = 120;
const DWORD kRetryDelayMs = 1000;

// Whether the owner is SYSTEM, Administrators, or the owner this process's
// own objects get (on Windows SYSTEM's is one of those two; under Wine it is
// neither).
bool IsTrustedOwner(PSID owner) {
    if (IsWellKnownSid(owner, WinLocalSystemSid) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid))
        return true;
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    union {
        TOKEN_OWNER own;
        BYTE bytes[sizeof(TOKEN_OWNER) + SECURITY_MAX_SID_SIZE];
    } buffer;
    DWORD size;
    bool same = GetTokenInformation(token, TokenOwner, &buffer, sizeof(buffer), &size) &&
                EqualSid(buffer.own.Owner, owner);
    CloseHandle(token);
    return same;
}
}  // namespace

CcCheckDualExec::~CcCheckDualExec() {
    if (m_hMutex) CloseHandle(m_hMutex);
    LocalFree(m_pszOwner);
}

// Notes the held mutex's owner, and whether this program trusts it.
void CcCheckDualExec::ReadOwner() {
    PSID owner;
    PSECURITY_DESCRIPTOR sd;
    m_blocked = true;
    if (GetSecurityInfo(m_hMutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &sd) != ERROR_SUCCESS)
        return;
    ConvertSidToStringSidW(owner, &m_pszOwner);
    m_blocked = !IsTrustedOwner(owner);
    LocalFree(sd);
}

BOOL CcCheckDualExec::Check(LPCWSTR name) {
    if (m_hMutex) {
        CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
    LocalFree(m_pszOwner);
    m_pszOwner = nullptr;
    m_blocked = false;
    for (int attempts = 0;;) {
        m_hMutex = g_startupHooks.createMutex(nullptr, TRUE, name);
        DWORD error = GetLastError();
        if (m_hMutex) {
            if (error != ERROR_ALREADY_EXISTS) return TRUE;
            ReadOwner();
            return FALSE;
        }
        if (error != ERROR_ACCESS_DENIED) return FALSE;
        // The mutex exists under a security this process may not open. An
        // unattended run never waits; an attended one waits for its owner to
        // end.
        m_blocked = g_unattendedRun;
        if (m_blocked) return FALSE;
        ++attempts;
        g_startupHooks.sleep(kRetryDelayMs);
        if (attempts >= kMaxAttempts) return FALSE;
    }
}
