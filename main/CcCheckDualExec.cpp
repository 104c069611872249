#include "CcCheckDualExec.h"

#include "StartupHooks.h"

namespace {
const int kMaxAttempts = 120;
const DWORD kRetryDelayMs = 1000;
}  // namespace

CcCheckDualExec::~CcCheckDualExec() {
    if (m_hMutex) CloseHandle(m_hMutex);
}

BOOL CcCheckDualExec::Check(LPCWSTR name) {
    if (m_hMutex) {
        CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
    for (int attempts = 0;;) {
        m_hMutex = g_startupHooks.createMutex(nullptr, TRUE, name);
        DWORD error = GetLastError();
        if (m_hMutex) return error == ERROR_ALREADY_EXISTS ? FALSE : TRUE;
        if (error != ERROR_ACCESS_DENIED) return FALSE;
        // The mutex exists under a security this process may not open: wait
        // for its owner to end.
        ++attempts;
        g_startupHooks.sleep(kRetryDelayMs);
        if (attempts >= kMaxAttempts) return FALSE;
    }
}
