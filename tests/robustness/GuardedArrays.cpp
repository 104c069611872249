// Array allocations of this test program end exactly at a page that cannot
// be touched, so code under test that writes one element past a new[] buffer
// (the text manager's 512 characters) faults at once instead of quietly
// spoiling the heap. Sizes are rounded up to 16 bytes for alignment: a
// buffer whose size is a multiple of 16 is guarded to the byte.
#include <windows.h>

#include <cstdio>
#include <new>

namespace {

// A fault ends the test program at once with its code and address, instead
// of waiting on the platform's crash dialog.
LONG WINAPI ReportFault(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    std::fprintf(stderr, "fault 0x%08lx at %p%s\n", static_cast<unsigned long>(record->ExceptionCode),
                 record->ExceptionAddress,
                 record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION ? ": written past a buffer?" : "");
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), record->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

struct FaultReport {
    FaultReport() {
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
        SetUnhandledExceptionFilter(ReportFault);
    }
} g_faultReport;

const size_t kPage = 4096;

void* GuardedAlloc(size_t bytes) {
    size_t rounded = (bytes + 15) & ~static_cast<size_t>(15);
    size_t dataPages = rounded == 0 ? 1 : (rounded + kPage - 1) / kPage;
    char* base = static_cast<char*>(
        VirtualAlloc(nullptr, (dataPages + 1) * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!base) return nullptr;
    DWORD old = 0;
    VirtualProtect(base + dataPages * kPage, kPage, PAGE_NOACCESS, &old);
    return base + dataPages * kPage - rounded;
}

void GuardedFree(void* p) {
    if (!p) return;
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(p, &info, sizeof(info)) == sizeof(info))
        VirtualFree(info.AllocationBase, 0, MEM_RELEASE);
}

}  // namespace

void* operator new[](size_t bytes) {
    void* p = GuardedAlloc(bytes);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return GuardedAlloc(bytes); }
void operator delete[](void* p) noexcept { GuardedFree(p); }
void operator delete[](void* p, size_t) noexcept { GuardedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { GuardedFree(p); }
