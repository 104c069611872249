// Single-instance guard: owns the handle of the program's named mutex until
// the process ends; ownership is never released explicitly.
#pragma once
#include <windows.h>

class CcCheckDualExec {
public:
    CcCheckDualExec() : m_hMutex(nullptr) {}
    virtual ~CcCheckDualExec();
    CcCheckDualExec(const CcCheckDualExec&) = delete;
    CcCheckDualExec& operator=(const CcCheckDualExec&) = delete;

    // True when this process is the only instance and now holds the mutex.
    // While creation meets "access denied" it retries once a second, at most
    // 120 times; any other failure, or an existing mutex, gives false.
    BOOL Check(LPCWSTR name);

private:
    HANDLE m_hMutex;
};
