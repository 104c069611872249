// The program's terminate handler. CcExceptionMemory is thrown on heap
// exhaustion and never caught, so the run ends here, as EndOutOfMemory
// ends it: unattended with ERROR_NOT_ENOUGH_MEMORY, attended with 0 like
// every attended run (Unattended.h). The library's default handler would
// abort, and its report of the exception's type (a GUI program has nowhere
// to print it) would link the whole C++ name demangler into the executable.
#include <exception>

#include "Unattended.h"

namespace __gnu_cxx {
void __verbose_terminate_handler() {
    EndOutOfMemory();
}
}  // namespace __gnu_cxx
