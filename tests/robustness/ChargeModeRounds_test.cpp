// A thousand rounds of reading and writing the setting in one process: after
// a warm-up, neither the handle count nor the private bytes grow beyond a
// small tolerance, and the driver library is not left loaded.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <iostream>

#include "ChargeMode.h"
#include "SimDriverInstall.h"

namespace {

const int kWarmUpRounds = 50;
const int kRounds = 1000;
// A leak of one handle, or of 256 bytes, per round would exceed these.
const long kHandleTolerance = 4;
const long long kPrivateBytesTolerance = 256 * 1024;

struct Usage {
    DWORD handles = 0;
    SIZE_T privateBytes = 0;
};

// Open handles of this process, counted in its handle table, for platforms
// whose GetProcessHandleCount reports none (Wine gives 0).
DWORD CountHandlesInTable() {
    DWORD count = 0;
    for (ULONG_PTR value = 4; value < 0x40000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

Usage Measure(const char** source) {
    Usage u;
    *source = "GetProcessHandleCount";
    if (!GetProcessHandleCount(GetCurrentProcess(), &u.handles) || u.handles == 0) {
        *source = "the handle table";
        u.handles = CountHandlesInTable();
    }
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof(counters));
    // The commit charge; PagefileUsage is documented as the same value, and
    // is the one Wine fills in.
    u.privateBytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
    return u;
}

TEST(robustLoad, ThousandRoundsKeepHandlesAndMemoryFlat) {
    pktest::SimDriverInstall drv;
    int failures = 0;
    auto rounds = [&](int n) {
        for (int i = 0; i < n; ++i) {
            int mode = 3;
            if (!GetChargeMode(&mode) || (mode != 1 && mode != 2)) ++failures;
            if (!SetChargeMode(mode == 1 ? 2 : 1)) ++failures;
        }
        drv.ClearLog();
    };
    const char* source = "";
    rounds(kWarmUpRounds);
    Usage before = Measure(&source);
    rounds(kRounds);
    Usage after = Measure(&source);

    long handleGrowth = static_cast<long>(after.handles) - static_cast<long>(before.handles);
    long long privateGrowth =
        static_cast<long long>(after.privateBytes) - static_cast<long long>(before.privateBytes);
    std::cout << "handles (" << source << ") " << before.handles << " -> " << after.handles
              << ", private bytes " << before.privateBytes << " -> " << after.privateBytes
              << " over " << kRounds << " rounds\n";
    EXPECT_EQ(failures, 0);
    ASSERT_GT(before.handles, 0u) << "no handles found";
    ASSERT_GT(before.privateBytes, 0u) << "private bytes are not reported";
    EXPECT_LE(handleGrowth, kHandleTolerance);
    EXPECT_LE(privateGrowth, kPrivateBytesTolerance);
    EXPECT_EQ(GetModuleHandleW(drv.DllPath().c_str()), nullptr);
    // Each round flips the mode: an even number of rounds ends where it began.
    EXPECT_EQ(drv.Control(), 0x305u);
}

}  // namespace
