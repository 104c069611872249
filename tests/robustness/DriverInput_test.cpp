// Whatever lies at the driver path, and whatever the driver answers: the
// operations fail cleanly, the library is never left loaded, the start-up
// shows its message, and a silent switch fails silently.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CNVD07C1.h"
#include "ChargeMode.h"
#include "ProgramRun.h"
#include "SimDriverInstall.h"
#include "TestFiles.h"
#include "UiProbe.h"
#include "resource.h"

namespace {

// The shipped 32-bit Menuglot.dll: a real x86 DLL (set by the build).
const wchar_t kX86Dll[] = PK_X86_DLL_W;

std::string FirstBytes(const std::wstring& path, size_t n) {
    return pktest::ReadBytesFile(path).substr(0, n);
}

// What the registry names as the driver library, placed in a scratch folder.
struct NotADriver {
    const char* name;
    const wchar_t* dllName;  // null: only InstPath, which names the folder
    std::function<void(const std::wstring& path)> make;
};

void PrintTo(const NotADriver& c, std::ostream* os) { *os << c.name; }

const NotADriver kNotDrivers[] = {
    {"text file", L"x.dll", [](const std::wstring& p) { pktest::WriteBytesFile(p, "GetVersionInfo\r\n"); }},
    {"x86 DLL", L"x.dll", [](const std::wstring& p) {
         ASSERT_TRUE(pktest::FileExists(kX86Dll)) << "the x86 Menuglot.dll is not built";
         ASSERT_TRUE(CopyFileW(kX86Dll, p.c_str(), FALSE));
     }},
    {"x64 DLL with other exports", L"x.dll", [](const std::wstring& p) {
         ASSERT_TRUE(CopyFileW((pktest::ExeDir() + L"Menuglot.dll").c_str(), p.c_str(), FALSE));
     }},
    {"an executable", L"x.dll", [](const std::wstring& p) {
         ASSERT_TRUE(CopyFileW((pktest::ExeDir() + L"PowerkeepMain.exe").c_str(), p.c_str(), FALSE));
     }},
    {"truncated driver", L"x.dll", [](const std::wstring& p) {
         pktest::WriteBytesFile(p, FirstBytes(pktest::ExeDir() + L"simdriver.dll", 4096));
     }},
    {"folder named like the library", L"x.dll", [](const std::wstring& p) { pktest::MakeDirs(p); }},
    {"InstPath alone", nullptr, [](const std::wstring&) {}},
};

class robustNotADriver : public testing::TestWithParam<NotADriver> {
protected:
    pktest::ScratchDir dir_{L"notadriver"};
    pktest::TestRegKey key_{pktest::kDriverKey};

    std::wstring Install() {
        const NotADriver& c = GetParam();
        key_.SetString(L"InstPath", dir_.Path());
        if (c.dllName) key_.SetString(L"DllName", c.dllName);
        std::wstring path = dir_.Path() + (c.dllName ? c.dllName : L"");
        c.make(path);
        return path;
    }
};

TEST_P(robustNotADriver, OperationsFailAndNothingStaysLoaded) {
    std::wstring path = Install();
    if (HasFatalFailure()) return;
    int mode = 0;
    EXPECT_FALSE(GetChargeMode(&mode));
    EXPECT_EQ(mode, 3);
    EXPECT_FALSE(SetChargeMode(1));
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);

    CNVD07C1 direct;
    EXPECT_FALSE(direct.Load());
    direct.Free();
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);
}

TEST_P(robustNotADriver, StartupShowsTheDriverMessage) {
    Install();
    if (HasFatalFailure()) return;
    for (const wchar_t* tail : {L"", L"/e"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(tail)));
        pktest::InstalledProgram prog;
        ASSERT_TRUE(prog.Start(tail));
        HWND box = pktest::WaitForWindow(prog.Pid(), 15000);
        ASSERT_TRUE(box) << "no message";
        EXPECT_EQ(pktest::MessageBoxText(box), L"T:STR_MSG_ERR_POWERKEEP");
        EXPECT_EQ(GetDlgItem(box, IDC_RADIO3_DISABLE), nullptr) << "the dialog opened";
        pktest::Click(box, IDOK);
        EXPECT_EQ(prog.WaitExit(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, robustNotADriver, testing::ValuesIn(kNotDrivers));

// Failure statuses other than 1: every non-zero status is a failure, also one
// whose low bits are all clear.
TEST(robustDriverStatus, EveryNonZeroStatusFails) {
    struct Case { const wchar_t* fail; BOOL getOk; BOOL setOk; };
    const Case entries[] = {
        {L"GetVersionInfo", FALSE, FALSE},
        {L"GetPowerkeepInfo", FALSE, FALSE},
        {L"GetPowerkeepControl", FALSE, FALSE},
        {L"SetPowerkeepControl", TRUE, FALSE},
    };
    pktest::SimDriverInstall drv;
    for (DWORD status : {DWORD(0x100), DWORD(0x10000), DWORD(0x80000000), DWORD(0xFFFFFFFF)}) {
        drv.Set(L"FailStatus", status);
        for (const Case& c : entries) {
            SCOPED_TRACE(testing::Message() << std::hex << status << " from "
                                            << testing::PrintToString(std::wstring(c.fail)));
            drv.Set(L"Fail", c.fail);
            int mode = 0;
            EXPECT_EQ(GetChargeMode(&mode), c.getOk);
            EXPECT_EQ(mode, c.getOk ? 1 : 3);
            EXPECT_EQ(SetChargeMode(0), c.setOk);
            EXPECT_EQ(drv.Control(), 0x305u);
            EXPECT_EQ(GetModuleHandleW(drv.DllPath().c_str()), nullptr);
        }
    }
}

// The real program against a driver that fails late or answers garbage.
struct RunCase {
    const char* name;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> settings;
    const wchar_t* tail;
    bool dialog;      // the dialog opens (no message box on the way)
    int checked;      // radio selected when it does, 0 for none
    DWORD control;    // control word afterwards
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

const RunCase kRunCases[] = {
    // Silent switches report nothing, also when the change fails.
    {"silent, control unreadable", {{L"Fail", L"GetPowerkeepControl"}}, L"/d", false, 0, 0x305},
    {"silent, write refused", {{L"Fail", L"SetPowerkeepControl"}}, L"/d", false, 0, 0x305},
    {"silent, write refused with 0x100", {{L"Fail", L"SetPowerkeepControl"}, {L"FailStatus", L"0x100"}},
     L"/b", false, 0, 0x305},
    // Garbage passes the version gate (0xDEADBEEF) and has bit 0x02 of the
    // capability word set; its mode code 0xEF is no mode, so the dialog
    // shows none. A silent switch rewrites only the low byte, as for any
    // control word the driver reports.
    {"garbage, dialog", {{L"Garbage", L"1"}}, L"", true, 0, 0x305},
    {"garbage, silent", {{L"Garbage", L"1"}}, L"/d", false, 0, 0xDEADBE01},
};

class robustDriverRun : public testing::TestWithParam<RunCase> {};

TEST_P(robustDriverRun, OutcomeWithoutMessages) {
    const RunCase& c = GetParam();
    pktest::SimDriverInstall drv;
    for (const auto& s : c.settings) drv.Set(s.first, s.second);
    pktest::InstalledProgram prog;
    ASSERT_TRUE(prog.Start(c.tail));
    if (c.dialog) {
        HWND dlg = pktest::WaitForWindow(prog.Pid(), 15000);
        ASSERT_TRUE(dlg);
        ASSERT_NE(GetDlgItem(dlg, IDC_RADIO3_DISABLE), nullptr) << "not the three-choice dialog";
        int checked = 0;
        for (int id : {IDC_RADIO3_DISABLE, IDC_RADIO3_ENABLE_ONLY_AC, IDC_RADIO3_ENABLE_AC_BATT})
            if (pktest::IsChecked(dlg, id)) checked = id;
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(pktest::IsEnabled(dlg, IDC_BUTTON_CHANGE), c.checked != 0);
        pktest::Click(dlg, IDCANCEL);
    }
    // A message box would keep the program from ending.
    EXPECT_EQ(prog.WaitExit(), 0u);
    EXPECT_EQ(drv.Control(), c.control);
}

INSTANTIATE_TEST_SUITE_P(Table, robustDriverRun, testing::ValuesIn(kRunCases));

}  // namespace
