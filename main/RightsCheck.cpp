#include "RightsCheck.h"

#include "RunOutcome.h"
#include "StartupHooks.h"

namespace {

// Closes a kernel handle when it goes out of scope.
class HandleOwner {
public:
    HandleOwner() = default;
    ~HandleOwner() {
        if (m_h) CloseHandle(m_h);
    }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;
    HANDLE* Receive() { return &m_h; }
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h = nullptr;
};

// Enables the security privilege and restores the previous state at once.
bool TryEnableSecurityPrivilege() {
    HandleOwner token;
    TOKEN_PRIVILEGES wanted = {};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    TOKEN_PRIVILEGES previous = {};
    DWORD previousLength = 0;

    // ERROR_NOT_ALL_ASSIGNED after a "successful" adjustment is the case that
    // matters: the caller lacks the privilege.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive()) ||
        !LookupPrivilegeValueW(nullptr, L"SeSecurityPrivilege", &wanted.Privileges[0].Luid) ||
        !g_startupHooks.adjustTokenPrivileges(token.Get(), FALSE, &wanted, sizeof(previous), &previous,
                                              &previousLength) ||
        GetLastError() != ERROR_SUCCESS)
        return false;
    g_startupHooks.adjustTokenPrivileges(token.Get(), FALSE, &previous, 0, nullptr, nullptr);
    return true;
}

}  // namespace

DWORD PlatformMajorVersion() {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    g_startupHooks.getVersionEx(&version);
    return version.dwMajorVersion;
}

bool CheckAdminRights() {
    if (TryEnableSecurityPrivilege()) return true;
    TellOutcome(Outcome::kRightsMissing);
    return false;
}
