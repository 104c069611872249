// Heap exhaustion in a string operation ends the process abnormally, with
// the terminate handler the program links.
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"

namespace {

TEST(robustHeapExhaustion, EndsTheProcessAbnormally) {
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
    // abort() ends with exit code 3.
    EXPECT_EQ(code, 3u);
}

}  // namespace
