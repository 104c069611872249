#include <gtest/gtest.h>
#include <windows.h>

#include "StdcallCheck.h"
#include "TestFiles.h"

namespace {

// The thunk must pass a function that keeps the convention and catch one
// that does not; otherwise its silence on the shipped DLL proves nothing.
TEST(stdcallCheck, CatchesExportsThatBreakTheConvention) {
    HMODULE probe = LoadLibraryW((pktest::ExeDir() + L"conv_probe.dll").c_str());
    ASSERT_NE(probe, nullptr);
    struct Case { const char* name; int result; const char* broken; };
    const Case cases[] = {
        {"StdcallKeeps", 23, ""},
        {"CdeclLeaves", 23, "ESP -8 bytes off (arguments left on the stack)"},
        {"StdcallClobbers", 1, "EBX changed, ESI changed, EDI changed, EBP changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* fn = reinterpret_cast<void*>(GetProcAddress(probe, c.name));
        ASSERT_NE(fn, nullptr);
        StdcallOutcome call = CallStdcall(fn, {"ab", "cde"});
        EXPECT_EQ(call.result, c.result);
        EXPECT_EQ(call.broken, c.broken);
    }
    FreeLibrary(probe);
}

}  // namespace
