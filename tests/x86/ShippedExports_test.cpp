// The shipped DLL as the 32-bit installer meets it: exports by plain name and
// by ordinal, and a load that does no work of its own.
#include <gtest/gtest.h>

#include "StartMenuFixture.h"
#include "TestHang.h"

namespace {

using mgtest::Entries;
using mgtest::Pair;

class shippedMenuglot : public mgtest::StartMenuTest {};

TEST_F(shippedMenuglot, ExportsByNameAndByOrdinal) {
    EXPECT_EQ(dll_.Find(MAKEINTRESOURCEA(1)), translate_);
    EXPECT_EQ(dll_.Find(MAKEINTRESOURCEA(2)), restore_);
    EXPECT_EQ(dll_.Find(MAKEINTRESOURCEA(3)), nullptr);
    for (const char* decorated : {"_TranslateStartMenu@8", "TranslateStartMenu@8", "_RestoreStartMenu@8"})
        EXPECT_EQ(dll_.Find(decorated), nullptr) << decorated;
}

// The installer may hold only the ordinals.
TEST_F(shippedMenuglot, RoundTripThroughTheOrdinals) {
    mgtest::ExportFn translate = dll_.Find(MAKEINTRESOURCEA(1));
    mgtest::ExportFn restore = dll_.Find(MAKEINTRESOURCEA(2));
    ASSERT_NE(translate, nullptr);
    ASSERT_NE(restore, nullptr);
    Map("Default=English\r\n");
    Catalogue("English", AppLine() + Pair(0, "a.lnk", "alpha.lnk") + Pair(1, "Tools", "Extras"));
    Make({"a.lnk", "Tools\\"});

    EXPECT_EQ(Call(translate, install_, "SM.ini"), 1);
    EXPECT_EQ(List(), (Entries{{"alpha.lnk", "a.lnk"}, {"Extras", "<dir>"}}));
    EXPECT_EQ(Call(restore, install_, "SM.ini"), 1);
    EXPECT_EQ(List(), (Entries{{"a.lnk", "a.lnk"}, {"Tools", "<dir>"}}));
}

DWORD WINAPI ReturnSeven(LPVOID) { return 7; }

// How long a thread may take to start and end with the library loaded.
const DWORD kThreadMs = 10000;

// The module the test loads: the shipped Menuglot.dll, or the DLL that
// PK_THREAD_MODULE names (the probe whose thread start hangs, in the check
// that such a hang ends the test with its name).
std::wstring ModuleUnderTest() {
    wchar_t other[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"PK_THREAD_MODULE", other, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(other) : mgtest::MenuglotPath();
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Loading, a thread's start and end, and unloading each run DllMain through
// the i686 start-up code; none may fail or hang, and the library must go
// away again. A DllMain that hangs holds the loader's lock, which the test's
// own end would wait for: the test then names the hang and ends at once.
TEST(shippedMenuglotModule, LoadsRunsThreadsAndUnloads) {
    const std::wstring path = ModuleUnderTest();
    for (int i = 0; i < 2; ++i) {
        HMODULE dll = LoadLibraryW(path.c_str());
        ASSERT_NE(dll, nullptr);
        HANDLE thread = CreateThread(nullptr, 0, ReturnSeven, nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        const DWORD waited = WaitForSingleObject(thread, kThreadMs);
        if (waited == WAIT_TIMEOUT)
            pktest::EndHungTest("a thread started with " + Narrow(path) + " loaded did not end within " +
                                std::to_string(kThreadMs) + " ms: its DllMain hangs in the thread's start or end");
        EXPECT_EQ(waited, WAIT_OBJECT_0);
        CloseHandle(thread);
        EXPECT_TRUE(FreeLibrary(dll));
        EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);
    }
}

}  // namespace
