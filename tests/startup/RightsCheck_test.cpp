#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ChargeMode.h"
#include "RightsCheck.h"
#include "SimDriverInstall.h"
#include "Startup.h"
#include "StartupHooks.h"
#include "TextMgr.h"
#include "UiProbe.h"

namespace {

// Privilege adjustment as a token without the privilege, or a failing call.
struct FakeAdjust {
    static BOOL result;
    static DWORD error;
    static int calls;
    static DWORD restoreLength;
    static BOOL WINAPI Adjust(HANDLE, BOOL, PTOKEN_PRIVILEGES state, DWORD length,
                              PTOKEN_PRIVILEGES previous, PDWORD returned) {
        ++calls;
        if (calls == 2) restoreLength = length;
        if (previous) *previous = *state;
        if (returned) *returned = sizeof(TOKEN_PRIVILEGES);
        SetLastError(error);
        return result;
    }
};
BOOL FakeAdjust::result;
DWORD FakeAdjust::error;
int FakeAdjust::calls;
DWORD FakeAdjust::restoreLength;

BOOL WINAPI OldPlatform(LPOSVERSIONINFOW v) {
    v->dwMajorVersion = 5;
    v->dwMinorVersion = 1;
    return TRUE;
}
BOOL WINAPI FailingVersionQuery(LPOSVERSIONINFOW) { return FALSE; }

// Runs fn on this thread while another one waits for a message box of this
// process, reads it and presses OK. The box's text, or "(no box)".
template <typename Fn>
std::wstring WithMessageBox(Fn fn, DWORD waitMs = 5000) {
    std::wstring seen = L"(no box)";
    std::thread user([&seen, waitMs] {
        HWND box = pktest::WaitForWindow(GetCurrentProcessId(), waitMs);
        if (!box) return;
        seen = pktest::MessageBoxText(box);
        pktest::Click(box, IDOK);
    });
    fn();
    user.join();
    return seen;
}

class RightsCheckTest : public testing::Test {
protected:
    StartupHooks saved_ = g_startupHooks;
    pktest::ScratchDir dir_{L"rights"};
    void SetUp() override {
        g_startupHooks.adjustTokenPrivileges = FakeAdjust::Adjust;
        FakeAdjust::calls = 0;
        FakeAdjust::restoreLength = 99;
        std::wstring catalog = dir_ / L"PWKMSG.ini";
        pktest::WriteUtf16File(catalog, L"[MAIN]\r\nSTR_MSG_NEED_ADMIN=need admin\r\n");
        g_pTextMgr = new CTextMgr(catalog.c_str(), L"MAIN");
    }
    void TearDown() override {
        g_startupHooks = saved_;
        delete g_pTextMgr;
        g_pTextMgr = nullptr;
    }
};

TEST_F(RightsCheckTest, MissingPrivilegeShowsTheMessage) {
    struct Case { BOOL result; DWORD error; };
    const Case cases[] = {{TRUE, ERROR_NOT_ALL_ASSIGNED}, {FALSE, ERROR_ACCESS_DENIED}};
    for (const Case& c : cases) {
        FakeAdjust::result = c.result;
        FakeAdjust::error = c.error;
        FakeAdjust::calls = 0;
        bool granted = true;
        EXPECT_EQ(WithMessageBox([&] { granted = CheckAdminRights(); }), L"need admin");
        EXPECT_FALSE(granted);
        EXPECT_EQ(FakeAdjust::calls, 1) << "nothing to restore after a failure";
    }
}

TEST_F(RightsCheckTest, GrantedPrivilegeIsRestoredAtOnce) {
    FakeAdjust::result = TRUE;
    FakeAdjust::error = ERROR_SUCCESS;
    bool granted = false;
    EXPECT_EQ(WithMessageBox([&] { granted = CheckAdminRights(); }, 1500), L"(no box)");
    EXPECT_TRUE(granted);
    EXPECT_EQ(FakeAdjust::calls, 2);
    EXPECT_EQ(FakeAdjust::restoreLength, 0u);
}

TEST(PlatformVersion, FailedQueryGivesZero) {
    StartupHooks saved = g_startupHooks;
    g_startupHooks.getVersionEx = FailingVersionQuery;
    EXPECT_EQ(PlatformMajorVersion(), 0u);
    g_startupHooks.getVersionEx = OldPlatform;
    EXPECT_EQ(PlatformMajorVersion(), 5u);
    g_startupHooks = saved;
    EXPECT_GE(PlatformMajorVersion(), 6u);
}

// The whole start-up on an old platform whose user lacks the privilege: the
// message, then the end; the driver is never loaded and nothing is written.
TEST(OldPlatformStartup, RightsMissingEndsBeforeTheDriver) {
    pktest::SimDriverInstall drv;
    StartupHooks saved = g_startupHooks;
    g_startupHooks.getVersionEx = OldPlatform;
    g_startupHooks.adjustTokenPrivileges = FakeAdjust::Adjust;
    FakeAdjust::result = TRUE;
    FakeAdjust::error = ERROR_NOT_ALL_ASSIGNED;
    int rc = -1;
    // No catalogue beside the test program: the box comes with empty texts.
    EXPECT_EQ(WithMessageBox([&] { rc = RunPowerkeep(GetModuleHandleW(nullptr), L"/e"); }), L"");
    g_startupHooks = saved;
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(drv.LogText(), "");
    EXPECT_EQ(g_pTextMgr, nullptr);
}

TEST(OldPlatformStartup, GrantedRightsGoOnToTheDriver) {
    pktest::SimDriverInstall drv;
    StartupHooks saved = g_startupHooks;
    g_startupHooks.getVersionEx = OldPlatform;
    g_startupHooks.adjustTokenPrivileges = FakeAdjust::Adjust;
    FakeAdjust::result = TRUE;
    FakeAdjust::error = ERROR_SUCCESS;
    FakeAdjust::calls = 0;
    EXPECT_EQ(RunPowerkeep(GetModuleHandleW(nullptr), L"/d"), 0);
    g_startupHooks = saved;
    EXPECT_EQ(FakeAdjust::calls, 2);
    EXPECT_EQ(drv.Control(), 0x301u);
}

}  // namespace
