// A program that makes a CcString ask for more than any heap can give, with
// the program's own terminate handler. It must not reach its end (exit 7):
// the uncaught CcExceptionMemory ends it at once, with 0 as it ends an
// attended run (an unattended one ends with ERROR_NOT_ENOUGH_MEMORY instead).
#include <cstdio>

#include "CcString.h"

int main() {
    CcString text(L"x");
    text.BeginWrite(0x7FFFFFF0);
    std::puts("survived");
    return 7;
}
