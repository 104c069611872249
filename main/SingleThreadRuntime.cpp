// The program runs its C++ code on one thread, so the two pieces of the C++
// runtime that exist only to serve several threads take their one-thread
// form here. The library's own link this toolchain's pthread library and
// emulated thread-local storage (about 20 KB):
// - the exception state (__cxa_get_globals) is one static object, not one per
//   thread;
// - a function-local static is guarded by its guard's first byte alone, set
//   once its constructor has returned, without a lock or a wait.
#include <cxxabi.h>

namespace {

// The layout of the library's __cxa_eh_globals: the stack of caught
// exceptions and the count of uncaught ones, both zero at the start.
struct ExceptionState {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};
ExceptionState g_exceptionState;

}  // namespace

namespace __cxxabiv1 {

extern "C" {

__cxa_eh_globals* __cxa_get_globals() noexcept {
    return reinterpret_cast<__cxa_eh_globals*>(&g_exceptionState);
}

__cxa_eh_globals* __cxa_get_globals_fast() noexcept { return __cxa_get_globals(); }

int __cxa_guard_acquire(__guard* guard) { return *reinterpret_cast<char*>(guard) == 0; }

void __cxa_guard_release(__guard* guard) noexcept { *reinterpret_cast<char*>(guard) = 1; }

void __cxa_guard_abort(__guard*) noexcept {}

}  // extern "C"

}  // namespace __cxxabiv1
