// The user thread's own bound: a call that waits for something other than a
// window is named, and ends its test program instead of holding ctest until
// its time-out.
#include <gtest/gtest.h>

#include "TestHang.h"
#include "UserThread.h"

namespace {

TEST(userThread, NamesACallBlockedOutsideADialog) {
    EXPECT_EXIT(pktest::RunWithUser([] { Sleep(INFINITE); }, [](HWND) {}, 300),
                ::testing::ExitedWithCode(pktest::kHungTestExitCode),
                "HANG: the call under test did not return within 300 ms, nor within as long "
                "again of closing its windows .0 open:.; it is blocked outside a dialog");
}

}  // namespace
