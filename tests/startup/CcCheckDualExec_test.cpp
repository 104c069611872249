#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "CcCheckDualExec.h"
#include "RunOutcome.h"
#include "ScopedRestore.h"
#include "StartupHooks.h"
#include "TokenUser.h"

namespace {

std::wstring UniqueName() {
    return L"PowerkeepTest" + std::to_wstring(GetCurrentProcessId()) + L"_" +
           std::to_wstring(GetTickCount());
}

TEST(startupDualExec, FirstHolderWinsUntilItsHandleCloses) {
    std::wstring name = UniqueName();
    auto* first = new CcCheckDualExec;
    EXPECT_TRUE(first->Check(name.c_str()));
    {
        CcCheckDualExec second;
        EXPECT_FALSE(second.Check(name.c_str()));
    }
    delete first;
    CcCheckDualExec third;
    EXPECT_TRUE(third.Check(name.c_str()));
    // Checking again closes the held handle first, so the name is free again.
    EXPECT_TRUE(third.Check(name.c_str()));
}

// Mutex creation that fails with a given error a number of times first.
struct FakeMutex {
    static int failuresLeft;
    static DWORD error;
    static int attempts;
    static std::vector<DWORD> sleeps;

    static HANDLE WINAPI Create(LPSECURITY_ATTRIBUTES sa, LPCWSTR name, DWORD flags, DWORD access) {
        ++attempts;
        if (failuresLeft != 0) {
            if (failuresLeft > 0) --failuresLeft;
            SetLastError(error);
            return nullptr;
        }
        return CreateMutexExW(sa, name, flags, access);
    }
    static void WINAPI Sleep(DWORD ms) { sleeps.push_back(ms); }
};
int FakeMutex::failuresLeft;
DWORD FakeMutex::error;
int FakeMutex::attempts;
std::vector<DWORD> FakeMutex::sleeps;

class startupDualExecRetry : public testing::Test {
protected:
    pktest::ScopedRestore<StartupHooks> hooks_{g_startupHooks};
    void SetUp() override {
        g_startupHooks.createMutex = FakeMutex::Create;
        g_startupHooks.sleep = FakeMutex::Sleep;
        FakeMutex::attempts = 0;
        FakeMutex::sleeps.clear();
    }
};

TEST_F(startupDualExecRetry, AccessDeniedIsRetriedOnceASecond) {
    struct Case { int failures; DWORD error; BOOL result; int attempts; int sleeps; };
    const Case cases[] = {
        {0, 0, TRUE, 1, 0},
        {3, ERROR_ACCESS_DENIED, TRUE, 4, 3},
        {119, ERROR_ACCESS_DENIED, TRUE, 120, 119},
        {-1, ERROR_ACCESS_DENIED, FALSE, 120, 120},  // gives up after 120 attempts
        {-1, ERROR_INVALID_HANDLE, FALSE, 1, 0},     // any other error: at once
    };
    for (const Case& c : cases) {
        FakeMutex::failuresLeft = c.failures;
        FakeMutex::error = c.error;
        FakeMutex::attempts = 0;
        FakeMutex::sleeps.clear();
        CcCheckDualExec guard;
        EXPECT_EQ(guard.Check(UniqueName().c_str()), c.result) << c.failures << " " << c.error;
        EXPECT_EQ(FakeMutex::attempts, c.attempts) << c.failures << " " << c.error;
        EXPECT_EQ(FakeMutex::sleeps, std::vector<DWORD>(c.sleeps, 1000));
    }
}

// Unattended, access denied is a block at once: nobody waits for the run.
TEST_F(startupDualExecRetry, UnattendedNeverWaits) {
    pktest::ScopedRestore<bool> unattended{g_unattendedRun};
    g_unattendedRun = true;
    FakeMutex::failuresLeft = -1;
    FakeMutex::error = ERROR_ACCESS_DENIED;
    CcCheckDualExec guard;
    EXPECT_FALSE(guard.Check(UniqueName().c_str()));
    EXPECT_TRUE(guard.IsBlocked());
    EXPECT_EQ(FakeMutex::attempts, 1);
    EXPECT_TRUE(FakeMutex::sleeps.empty());
}

// An existing mutex is another instance only when SYSTEM, Administrators or
// this process's own user own it (or, under Wine, nobody: it keeps no owner
// for a mutex created without a descriptor, as the program creates its
// own); any other owner blocks, and is named. The guard opens it asking only
// to wait on it and read its owner, which a SYSTEM run's default
// permissions grant Administrators. Judged as an unattended run, for which
// a mutex the guard may not open blocks at once.
TEST(startupDualExec, OnlyTrustedOwnersMakeAnInstance) {
    pktest::ScopedRestore<bool> unattended{g_unattendedRun};
    g_unattendedRun = true;
    const std::wstring self = pktest::ProcessUserSid();
    ASSERT_EQ(self.compare(0, 4, L"S-1-"), 0) << testing::PrintToString(self);
    const std::wstring ownedBySelf = L"O:" + self + L"D:(A;;GA;;;WD)";
    struct Case { const wchar_t* sddl; bool blocked; const wchar_t* owner; };
    const Case cases[] = {
        {nullptr, false, nullptr},  // no descriptor
        {L"O:SYD:(A;;GA;;;WD)", false, nullptr},
        {L"O:BAD:(A;;GA;;;WD)", false, nullptr},
        {L"O:SYD:(A;;GA;;;SY)(A;;GRGX;;;BA)", false, nullptr},  // a SYSTEM run's defaults
        {ownedBySelf.c_str(), false, nullptr},
        {L"O:BUD:(A;;GA;;;WD)", true, L"S-1-5-32-545"},
        {L"O:S-1-5-21-7-7-7-1001D:(A;;GA;;;WD)", true, L"S-1-5-21-7-7-7-1001"},
        {L"O:SYD:(A;;GA;;;SY)", true, nullptr},  // denies this process
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sddl ? c.sddl : L"defaults");
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (c.sddl) {
            ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1, &sd, nullptr));
        }
        SECURITY_ATTRIBUTES sa = {sizeof(sa), sd, FALSE};
        std::wstring name = UniqueName();
        HANDLE first = CreateMutexW(sd ? &sa : nullptr, FALSE, name.c_str());
        LocalFree(sd);
        ASSERT_TRUE(first) << GetLastError();
        CcCheckDualExec guard;
        EXPECT_FALSE(guard.Check(name.c_str()));
        EXPECT_EQ(guard.IsBlocked(), c.blocked) << "owner " << guard.Owner();
        EXPECT_STREQ(guard.Owner(), c.owner);
        CloseHandle(first);
    }
}

// An object of another type under the name: no instance of the program, and
// nothing to wait for. Unattended it blocks, naming nobody; attended the run
// ends at once, as for any failure but access denied.
TEST_F(startupDualExecRetry, AnotherTypeUnderTheNameIsNoInstance) {
    pktest::ScopedRestore<bool> unattended{g_unattendedRun};
    for (bool seat : {true, false}) {
        SCOPED_TRACE(seat ? "unattended" : "attended");
        g_unattendedRun = seat;
        FakeMutex::failuresLeft = 0;  // the real call
        FakeMutex::attempts = 0;
        FakeMutex::sleeps.clear();
        std::wstring name = UniqueName();
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
        ASSERT_TRUE(event) << GetLastError();
        CcCheckDualExec guard;
        EXPECT_FALSE(guard.Check(name.c_str()));
        EXPECT_EQ(FakeMutex::attempts, 1);
        EXPECT_TRUE(FakeMutex::sleeps.empty());
        EXPECT_EQ(guard.IsBlocked(), seat);
        EXPECT_EQ(guard.Owner(), nullptr);
        CloseHandle(event);
    }
}

}  // namespace
