// A DLL whose DllMain never returns from a thread's start, for the module
// test's own check that such a hang ends the test with its name.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_THREAD_ATTACH) Sleep(INFINITE);
    return TRUE;
}
