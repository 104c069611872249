// The program's terminate handler. CcExceptionMemory is thrown on heap
// exhaustion and never caught, so the run ends here, abnormally, through
// abort() as it would with the library's default handler; that handler's
// report of the exception's type (a GUI program has nowhere to print it)
// would link the whole C++ name demangler into the executable.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
