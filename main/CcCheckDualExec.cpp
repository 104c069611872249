#include "CcCheckDualExec.h"

#include <aclapi.h>
#include <sddl.h>

#include "ProcessUser.h"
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

// Notes the held mutex's owner, and whether this program trusts it: SYSTEM,
// Administrators and this process's own user.
void CcCheckDualExec::ReadOwner() {
    PSID owner;
    PSECURITY_DESCRIPTOR sd;
    m_blocked = true;
    if (GetSecurityInfo(m_hMutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &sd) != ERROR_SUCCESS)
        return;
    ProcessUser account;
    PSID self = ReadProcessUser(&account);
    // Windows gives every named object an owner; Wine gives none to one
    // created without a descriptor, as this program creates its own.
    m_blocked = owner && !IsWellKnownSid(owner, WinLocalSystemSid) &&
                !IsWellKnownSid(owner, WinBuiltinAdministratorsSid) && !(self && EqualSid(owner, self));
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
        // An existing mutex is opened only to wait on and to read its owner:
        // a mutex of a SYSTEM run grants Administrators no more.
        m_hMutex = g_startupHooks.createMutex(nullptr, name, CREATE_MUTEX_INITIAL_OWNER, SYNCHRONIZE | READ_CONTROL);
        DWORD error = GetLastError();
        if (m_hMutex) {
            if (error != ERROR_ALREADY_EXISTS) return TRUE;
            ReadOwner();
            return FALSE;
        }
        // A mutex this process may not open, or an object of another type
        // under the name (ERROR_INVALID_HANDLE), is no instance's: an
        // unattended run never waits for it. An attended one waits for the
        // owner of a mutex to end.
        m_blocked = g_unattendedRun;
        if (m_blocked || error != ERROR_ACCESS_DENIED) return FALSE;
        ++attempts;
        g_startupHooks.sleep(kRetryDelayMs);
        if (attempts >= kMaxAttempts) return FALSE;
    }
}
