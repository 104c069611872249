#include "TestHang.h"

#include <windows.h>

#include <cstdio>

namespace pktest {

void EndHungTest(const std::string& what) {
    std::fflush(stdout);
    std::fprintf(stderr, "HANG: %s; ending the test program\n", what.c_str());
    std::fflush(stderr);
    // Not ExitProcess: the detach notifications would wait for the lock the
    // hung call may hold.
    TerminateProcess(GetCurrentProcess(), kHungTestExitCode);
    for (;;) Sleep(INFINITE);
}

}  // namespace pktest
