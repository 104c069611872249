// A module whose imports the injector's own test hooks: each export makes
// one platform call as the product's binaries do.
#include <windows.h>

#include <cstdlib>

extern "C" __declspec(dllexport) DWORD ProbeAttributes(LPCWSTR path) { return GetFileAttributesW(path); }

extern "C" __declspec(dllexport) LSTATUS ProbeOpenKey(LPCWSTR subkey) {
    HKEY key;
    LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey, 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return status;
}

// Kept where the compiler cannot drop the allocation.
void* volatile g_block;

extern "C" __declspec(dllexport) bool ProbeAllocate() {
    g_block = std::malloc(64);
    bool allocated = g_block != nullptr;
    std::free(g_block);
    return allocated;
}
