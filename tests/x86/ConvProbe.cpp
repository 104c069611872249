// Exports that keep and break the stdcall convention, for the checking
// thunk's own test.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

// Both arguments are used, so the result shows they arrived in order.
extern "C" int WINAPI StdcallKeeps(LPCSTR first, LPCSTR second) {
    return lstrlenA(first) * 10 + lstrlenA(second);
}

// The caller must remove the arguments: a stdcall caller never does.
extern "C" int __cdecl CdeclLeaves(LPCSTR first, LPCSTR second) {
    return lstrlenA(first) * 10 + lstrlenA(second);
}

// Removes its arguments but returns with every callee-saved register changed.
asm(R"(
    .text
    .globl _StdcallClobbers@8
_StdcallClobbers@8:
    xorl  %ebx, %ebx
    xorl  %esi, %esi
    xorl  %edi, %edi
    xorl  %ebp, %ebp
    movl  $1, %eax
    ret   $8
)");
