/*
 * Runs a function through an assembly thunk that plants known values in EBX, ESI, EDI and EBP,
 * then compares those registers and ESP with what they held before the call. The thunk leaves its
 * readings in one static frame, and CallStdcall turns the differences into text.
 */
#include "StdcallCheck.h"

#include <cstdint>

namespace {
// What the callee-saved registers hold across the call.
const uint32_t kEbx = 0xB5B5B5B5, kEsi = 0x51515151, kEdi = 0xD1D1D1D1, kEbp = 0xE9E9E9E9;
}  // namespace

// ESP before the arguments were pushed, then ESP, EBX, ESI, EDI, EBP after the return.
extern "C" {
struct StdcallFrame { uint32_t before, esp, ebx, esi, edi, ebp; };
StdcallFrame pk_stdcall_frame;
int pk_call_stdcall(void* fn, unsigned count, const void* const* args);
}

// Four pushes and the return address put fn at 20(%esp). The loop pushes the last argument first:
// with count 2 it pushes args[1], then args[0]; jecxz skips it for none. ESP is reloaded from the
// frame, or the pops would fail after a callee that moved it.
asm(R"(
    .text
    .globl _pk_call_stdcall
_pk_call_stdcall:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl  20(%esp), %eax
    movl  24(%esp), %ecx
    movl  28(%esp), %edx
    movl  %esp, _pk_stdcall_frame
1:  jecxz 2f
    pushl -4(%edx,%ecx,4)
    decl  %ecx
    jmp   1b
2:
    movl  $0xB5B5B5B5, %ebx
    movl  $0x51515151, %esi
    movl  $0xD1D1D1D1, %edi
    movl  $0xE9E9E9E9, %ebp
    call  *%eax
    movl  %esp, _pk_stdcall_frame+4
    movl  %ebx, _pk_stdcall_frame+8
    movl  %esi, _pk_stdcall_frame+12
    movl  %edi, _pk_stdcall_frame+16
    movl  %ebp, _pk_stdcall_frame+20
    movl  _pk_stdcall_frame, %esp
    popl  %edi
    popl  %esi
    popl  %ebx
    popl  %ebp
    ret
)");

StdcallOutcome CallStdcall(void* fn, std::initializer_list<const void*> args) {
    StdcallOutcome out{pk_call_stdcall(fn, static_cast<unsigned>(args.size()), args.begin()), ""};
    const StdcallFrame& f = pk_stdcall_frame;
    auto note = [&out](const std::string& what) {
        out.broken += (out.broken.empty() ? "" : ", ") + what;
    };
    if (f.esp != f.before) {
        // A callee that leaves two arguments ends 8 below before; the cast makes the wrapped
        // difference -8.
        int32_t moved = static_cast<int32_t>(f.esp - f.before);
        note("ESP " + std::to_string(moved) + " bytes off (" +
             (moved < 0 ? "arguments left on the stack" : "too much removed") + ")");
    }
    if (f.ebx != kEbx) note("EBX changed");
    if (f.esi != kEsi) note("ESI changed");
    if (f.edi != kEdi) note("EDI changed");
    if (f.ebp != kEbp) note("EBP changed");
    return out;
}
