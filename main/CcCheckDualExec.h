// Single-instance guard: owns the handle of the program's named mutex until
// the process ends; ownership is never released explicitly.
#pragma once
#include <windows.h>

class CcCheckDualExec {
public:
    CcCheckDualExec() : m_hMutex(nullptr), m_pszOwner(nullptr), m_blocked(false) {}
    virtual ~CcCheckDualExec();
    CcCheckDualExec(const CcCheckDualExec&) = delete;
    CcCheckDualExec& operator=(const CcCheckDualExec&) = delete;

    // True when this process is the only instance and now holds the mutex.
    // While creation meets "access denied" an attended run retries once a
    // second, at most 120 times; an unattended one never waits. Any other
    // failure, or an existing mutex, gives false.
    BOOL Check(LPCWSTR name);

    // After a false Check: the name is no instance's of this program, as
    // neither SYSTEM, Administrators nor this process's user owns its mutex,
    // the mutex denies this process, or an object of another type holds the
    // name. Only unattended runs tell the last two.
    bool IsBlocked() const { return m_blocked; }
    // When blocked, its owner's SID as text; null when the mutex denies this
    // process, which then cannot read it either, or is no mutex.
    LPCWSTR Owner() const { return m_pszOwner; }

private:
    void ReadOwner();

    HANDLE m_hMutex;
    LPWSTR m_pszOwner;
    bool m_blocked;
};
