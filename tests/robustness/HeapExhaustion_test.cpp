// Heap exhaustion in a string operation ends the process at once, with the
// terminate handler the program links: attended, with 0 and no box.
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"

namespace {

TEST(robustHeapExhaustion, EndsTheProcessAtOnce) {
    std::wstring exe = pktest::ExeDir() + L"exhaust_string.exe";
    ASSERT_TRUE(pktest::FileExists(exe));
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = L"\"" + exe + L"\"";
    ASSERT_TRUE(CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &si, &pi));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0) << "the program does not end";
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // 7: it went on past the exhaustion; 3: abort().
    EXPECT_EQ(code, 0u);
}

}  // namespace
