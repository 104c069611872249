// The failing step of the test-only variants of the package.
#include <windows.h>
#include <msi.h>

extern "C" UINT __stdcall Fail(MSIHANDLE) { return ERROR_INSTALL_FAILURE; }
