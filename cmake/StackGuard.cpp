// Seeds the stack protector's guard before libssp's own set-up runs, which
// then keeps it. That set-up asks a cryptographic service provider, which
// loads rsaenh.dll, crypt32.dll and bcrypt.dll into the process, in a DLL
// from inside DllMain. RtlGenRandom gives the random value without them.
#include <windows.h>
#include <ntsecapi.h>

extern "C" void* __stack_chk_guard;

// Runs before constructors of default priority, libssp's among them; it has
// no protected frame of its own, as the guard changes under it.
// On failure the guard goes back to zero, which libssp then seeds its own way.
__attribute__((constructor(101), no_stack_protector)) static void SeedStackGuard() {
    if (!RtlGenRandom(&__stack_chk_guard, sizeof(__stack_chk_guard))) __stack_chk_guard = nullptr;
}
