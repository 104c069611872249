// The few platform calls of the start-up that tests replace, to produce what
// a real system gives only rarely: access denied on the mutex, an old
// platform version, a token that lacks the privilege, a run in session 0.
#pragma once
#include <windows.h>

struct StartupHooks {
    HANDLE(WINAPI* createMutex)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);
    void(WINAPI* sleep)(DWORD);
    BOOL(WINAPI* getVersionEx)(LPOSVERSIONINFOW);
    BOOL(WINAPI* adjustTokenPrivileges)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES,
                                        PDWORD);
    BOOL(WINAPI* processIdToSessionId)(DWORD, DWORD*);
};

// The real platform calls unless a test changed them.
extern StartupHooks g_startupHooks;
