#include "CcCheckDualExec.h"

#include <aclapi.h>
#include <sddl.h>

#include "RunOutcome.h"
#include "StartupHooks.h"

namespace {
const int kMaxAttempts = 120;
const DWORD kRetryDelayMs = 1000;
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
    // Windows gives every named object an owner; Wine gives none to one
    // created without a descriptor, as this program creates its own.
    m_blocked = owner && !IsWellKnownSid(owner, WinLocalSystemSid) &&
                !IsWellKnownSid(owner, WinBuiltinAdministratorsSid);
    if (m_blocked) ConvertSidToStringSidW(owner, &m_pszOwner);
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
