// Session 0, where services and deployment tools running as SYSTEM start
// the program, makes a run unattended even on a visible window station.
// Wine runs every process in session 1, so the session comes from the hook;
// the window-station half runs for real in Unattended_test.cpp.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <memory>
#include <string>

#include "ScopedRestore.h"
#include "SimDriverInstall.h"
#include "Startup.h"
#include "StartupHooks.h"
#include "TextMgr.h"
#include "UserThread.h"

namespace {

template <DWORD Session>
BOOL WINAPI InSession(DWORD, DWORD* session) {
    *session = Session;
    return TRUE;
}
BOOL WINAPI FailingSessionQuery(DWORD, DWORD*) { return FALSE; }

BOOL WINAPI Platform5(LPOSVERSIONINFOW v) {
    v->dwMajorVersion = 5;
    return TRUE;
}
BOOL WINAPI PrivilegeMissing(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES, PDWORD) {
    SetLastError(ERROR_NOT_ALL_ASSIGNED);
    return TRUE;
}

// A run in session 0 tells through events and its exit code, never a box;
// the same failure in another session (or when the session is unknown)
// shows its box and exits with 0, as ever.
TEST(startupSessionZero, RunsUnattended) {
    struct Case {
        const char* name;
        BOOL(WINAPI* session)(DWORD, DWORD*);
        const wchar_t* tail;
        bool driver;
        bool oldPlatform;  // version 5 and a token without the privilege
        int code;
        size_t boxes;
        DWORD control;
    };
    const Case kCases[] = {
        {"session 0, /d", InSession<0>, L"/d", true, false, 0, 0, 0x301},
        {"session 0, no driver", InSession<0>, L"/e", false, false, ERROR_DLL_NOT_FOUND, 0, 0},
        {"session 0, dialog", InSession<0>, L"", true, false, ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION, 0,
         0x305},
        {"session 0, rights missing", InSession<0>, L"/d", true, true, ERROR_PRIVILEGE_NOT_HELD, 0, 0x305},
        {"session 1, no driver", InSession<1>, L"/e", false, false, 0, 1, 0},
        {"session 1, rights missing", InSession<1>, L"/d", true, true, 0, 1, 0x305},
        {"session unknown, no driver", FailingSessionQuery, L"/e", false, false, 0, 1, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey);
        std::unique_ptr<pktest::SimDriverInstall> drv(c.driver ? new pktest::SimDriverInstall : nullptr);
        pktest::ScopedRestore<StartupHooks> hooks(g_startupHooks);
        g_startupHooks.processIdToSessionId = c.session;
        if (c.oldPlatform) {
            g_startupHooks.getVersionEx = Platform5;
            g_startupHooks.adjustTokenPrivileges = PrivilegeMissing;
        }
        int rc = -1;
        auto boxes = pktest::PressOkOnEveryBox([&] { rc = RunPowerkeep(GetModuleHandleW(nullptr), c.tail); });
        EXPECT_EQ(rc, c.code);
        EXPECT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(g_pTextMgr, nullptr);
        if (drv) {
            EXPECT_EQ(drv->Control(), c.control);
        }
    }
}

}  // namespace
