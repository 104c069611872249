#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChargeMode.h"
#include "RightsCheck.h"
#include "ScopedRestore.h"
#include "SimDriverInstall.h"
#include "Startup.h"
#include "StartupHooks.h"
#include "TextMgr.h"
#include "UserThread.h"

namespace {

// Privilege adjustment as a token without the privilege, or a failing call.
// The previous state it hands back differs from the new state asked for, so
// that a restore with the wrong record shows.
struct FakeAdjust {
    static BOOL result;
    static DWORD error;
    static int calls;
    static constexpr DWORD kPreviousAttributes = 0;
    static constexpr DWORD kPreviousLuid = 0x5EC;
    struct Call {
        TOKEN_PRIVILEGES state;
        DWORD length;
        bool previous;
        bool returned;
    };
    static std::vector<Call> seen;
    static BOOL WINAPI Adjust(HANDLE, BOOL, PTOKEN_PRIVILEGES state, DWORD length,
                              PTOKEN_PRIVILEGES previous, PDWORD returned) {
        ++calls;
        seen.push_back({*state, length, previous != nullptr, returned != nullptr});
        if (previous) {
            *previous = *state;
            previous->Privileges[0].Attributes = kPreviousAttributes;
            previous->Privileges[0].Luid.LowPart = kPreviousLuid;
        }
        if (returned) *returned = sizeof(TOKEN_PRIVILEGES);
        SetLastError(error);
        return result;
    }
    static void Reset(BOOL r, DWORD e) {
        result = r;
        error = e;
        calls = 0;
        seen.clear();
    }
};
BOOL FakeAdjust::result;
DWORD FakeAdjust::error;
int FakeAdjust::calls;
std::vector<FakeAdjust::Call> FakeAdjust::seen;

template <DWORD Major>
BOOL WINAPI PlatformOf(LPOSVERSIONINFOW v) {
    v->dwMajorVersion = Major;
    v->dwMinorVersion = 1;
    return TRUE;
}
BOOL WINAPI FailingVersionQuery(LPOSVERSIONINFOW) { return FALSE; }

std::vector<std::wstring> TextsOf(const std::vector<pktest::SeenBox>& boxes) {
    std::vector<std::wstring> texts;
    for (const pktest::SeenBox& b : boxes) texts.push_back(b.text);
    return texts;
}

class startupRightsCheck : public testing::Test {
protected:
    pktest::ScopedRestore<StartupHooks> hooks_{g_startupHooks};
    pktest::ScratchDir dir_{L"rights"};
    void SetUp() override {
        g_startupHooks.adjustTokenPrivileges = FakeAdjust::Adjust;
        std::wstring catalog = dir_ / L"PWKMSG.ini";
        pktest::WriteUtf16File(catalog, L"[MAIN]\r\nSTR_MSG_NEED_ADMIN=need admin\r\n");
        g_pTextMgr = new CTextMgr(catalog.c_str(), L"MAIN");
    }
    void TearDown() override {
        delete g_pTextMgr;
        g_pTextMgr = nullptr;
    }
};

TEST_F(startupRightsCheck, MissingPrivilegeShowsTheMessage) {
    struct Case { BOOL result; DWORD error; };
    const Case cases[] = {{TRUE, ERROR_NOT_ALL_ASSIGNED}, {FALSE, ERROR_ACCESS_DENIED}};
    for (const Case& c : cases) {
        FakeAdjust::Reset(c.result, c.error);
        bool granted = true;
        auto boxes = pktest::PressOkOnEveryBox([&] { granted = CheckAdminRights(); });
        EXPECT_EQ(TextsOf(boxes), std::vector<std::wstring>{L"need admin"});
        EXPECT_FALSE(granted);
        EXPECT_EQ(FakeAdjust::calls, 1) << "nothing to restore after a failure";
    }
}

// The second adjustment hands back exactly the previous state the first one
// received, and asks for nothing back itself.
TEST_F(startupRightsCheck, GrantedPrivilegeIsRestoredAtOnce) {
    FakeAdjust::Reset(TRUE, ERROR_SUCCESS);
    bool granted = false;
    EXPECT_TRUE(pktest::PressOkOnEveryBox([&] { granted = CheckAdminRights(); }).empty());
    EXPECT_TRUE(granted);
    ASSERT_EQ(FakeAdjust::seen.size(), 2u);
    const FakeAdjust::Call& enable = FakeAdjust::seen[0];
    EXPECT_EQ(enable.state.PrivilegeCount, 1u);
    EXPECT_EQ(enable.state.Privileges[0].Attributes, DWORD(SE_PRIVILEGE_ENABLED));
    EXPECT_EQ(enable.length, sizeof(TOKEN_PRIVILEGES));
    EXPECT_TRUE(enable.previous && enable.returned);

    const FakeAdjust::Call& restore = FakeAdjust::seen[1];
    EXPECT_EQ(restore.state.PrivilegeCount, 1u);
    EXPECT_EQ(restore.state.Privileges[0].Attributes, FakeAdjust::kPreviousAttributes);
    EXPECT_EQ(restore.state.Privileges[0].Luid.LowPart, FakeAdjust::kPreviousLuid);
    EXPECT_EQ(restore.length, 0u);
    EXPECT_FALSE(restore.previous);
    EXPECT_FALSE(restore.returned);
}

// A failed query leaves the version at 0; what a real version gives shows in
// the start-up table below.
TEST(startupPlatformVersion, FailedQueryGivesZero) {
    pktest::ScopedRestore<StartupHooks> hooks(g_startupHooks);
    g_startupHooks.getVersionEx = FailingVersionQuery;
    EXPECT_EQ(PlatformMajorVersion(), 0u);
}

// The whole start-up: the rights check runs below version 6 and where the
// version query fails; a missing privilege ends the run with its message
// before the driver, a granted one goes on to the switch. Elsewhere the check
// never runs.
TEST(startupPlatform, RightsAreCheckedOnlyBelowVersion6) {
    struct Case {
        const char* name;
        BOOL(WINAPI* version)(LPOSVERSIONINFOW);
        DWORD adjustError;  // what the privilege adjustment reports
        int adjustCalls;
        bool refused;  // the run ends with the message, the driver untouched
    };
    const Case kCases[] = {
        {"version 5, privilege missing", PlatformOf<5>, ERROR_NOT_ALL_ASSIGNED, 1, true},
        {"failed version query, privilege missing", FailingVersionQuery, ERROR_NOT_ALL_ASSIGNED, 1, true},
        {"version 5, privilege granted", PlatformOf<5>, ERROR_SUCCESS, 2, false},
        {"failed version query, privilege granted", FailingVersionQuery, ERROR_SUCCESS, 2, false},
        {"version 6", PlatformOf<6>, ERROR_NOT_ALL_ASSIGNED, 0, false},
        {"version 10", PlatformOf<10>, ERROR_NOT_ALL_ASSIGNED, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        pktest::SimDriverInstall drv;
        pktest::ScopedRestore<StartupHooks> hooks(g_startupHooks);
        g_startupHooks.getVersionEx = c.version;
        g_startupHooks.adjustTokenPrivileges = FakeAdjust::Adjust;
        FakeAdjust::Reset(TRUE, c.adjustError);
        int rc = -1;
        auto boxes = pktest::PressOkOnEveryBox(
            [&] { rc = RunPowerkeep(GetModuleHandleW(nullptr), L"/d"); });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(g_pTextMgr, nullptr);
        EXPECT_EQ(FakeAdjust::calls, c.adjustCalls);
        if (c.refused) {
            // No catalogue beside the test program: the box comes with empty texts.
            EXPECT_EQ(TextsOf(boxes), std::vector<std::wstring>{L""});
            EXPECT_EQ(drv.LogText(), "");
            EXPECT_EQ(drv.Control(), 0x305u);
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(drv.Control(), 0x301u);
        }
    }
}

}  // namespace
