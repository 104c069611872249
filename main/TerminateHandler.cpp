// The program's terminate handler. CcExceptionMemory is thrown on heap
// exhaustion and never caught, so the run ends here: an unattended one with
// ERROR_NOT_ENOUGH_MEMORY (Unattended.h), an attended one abnormally, through
// abort() as it would with the library's default handler; that handler's
// report of the exception's type (a GUI program has nowhere to print it)
// would link the whole C++ name demangler into the executable.
#include <cstdlib>
#include <exception>

#include "RunOutcome.h"
#include "Unattended.h"

namespace __gnu_cxx {
void __verbose_terminate_handler() {
    if (g_unattendedRun) EndOutOfMemory();
    std::abort();
}
}  // namespace __gnu_cxx
