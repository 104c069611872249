// The x86 test program: the shipped 32-bit Menuglot.dll, loaded by path,
// every export called through the thunk that checks the stdcall convention.
#include "StartMenuFixture.h"
#include "StdcallCheck.h"

namespace mgtest {

std::wstring MenuglotPath() { return PK_SHIPPED_MENUGLOT_W; }

int CallExport(ExportFn fn, const char* installDir, const char* catalogueName) {
    StdcallOutcome call = CallStdcall(reinterpret_cast<void*>(fn), {installDir, catalogueName});
    EXPECT_EQ(call.broken, "") << "the export broke the stdcall convention";
    return call.result;
}

}  // namespace mgtest
