// A DLL built as the shipped ones are, which tells the stack guard its
// start-up left. Built a second time with PK_RTLGENRANDOM_FAILS, where the
// system's random source writes half the guard and then fails.
#include <windows.h>

extern "C" void* __stack_chk_guard;

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

extern "C" __declspec(dllexport) void* StackGuardValue() { return __stack_chk_guard; }

#ifdef PK_RTLGENRANDOM_FAILS
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length) {
    for (ULONG i = 0; i < length / 2; ++i) static_cast<BYTE*>(buffer)[i] = 0x5a;
    return FALSE;
}
#endif
