/*
 * Runs the program against driver installations broken in different ways and checks the message
 * box that ends each start. A table row pairs a function that sets up the breakage with the
 * expected text, and the parameterised test plays the row once per command tail. The simulated
 * driver's log and control word then show how far the start got. A separate test covers the same
 * ending when the message texts are empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <shlwapi.h>
#include <string>

#include "ProgramRun.h"
#include "SimDriverInstall.h"
#include "UiProbe.h"

namespace {

// A broken driver installation, and the message the start-up gives for it.
struct FailureCase {
    const char* name;
    // Called anew for each start, so no log or setting carries over; null means that no driver is
    // installed.
    std::function<std::unique_ptr<pktest::SimDriverInstall>()> install;
    const wchar_t* message;
};

std::unique_ptr<pktest::SimDriverInstall> Driver(const wchar_t* variant = L"simdriver.dll") {
    return std::unique_ptr<pktest::SimDriverInstall>(new pktest::SimDriverInstall(variant));
}

std::unique_ptr<pktest::SimDriverInstall> DriverWith(const wchar_t* key, const wchar_t* value) {
    auto drv = Driver();
    drv->Set(key, value);
    return drv;
}

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailures[] = {
    {"no driver package", [] { return std::unique_ptr<pktest::SimDriverInstall>(); },
     L"T:STR_MSG_ERR_POWERKEEP"},
    {"no library file", [] {
         auto drv = Driver();
         drv->Registry().SetString(L"DllName", L"absent.dll");
         return drv;
     }, L"T:STR_MSG_ERR_POWERKEEP"},
    {"entry point missing", [] { return Driver(L"simdriver_no_SetPowerkeepControl.dll"); },
     L"T:STR_MSG_ERR_POWERKEEP"},
    {"version too old", [] { return DriverWith(L"Version", L"0x310"); }, L"T:STR_MSG_ERR_POWERKEEP"},
    {"version query fails", [] { return DriverWith(L"Fail", L"GetVersionInfo"); },
     L"T:STR_MSG_ERR_POWERKEEP"},
    {"version not written", [] { return DriverWith(L"SkipVersionWrite", L"1"); },
     L"T:STR_MSG_ERR_POWERKEEP"},
    {"capability query fails", [] { return DriverWith(L"Fail", L"GetPowerkeepInfo"); },
     L"T:STR_MSG_NOT_SUPPORT_POWERKEEP"},
};

class startupFailure : public testing::TestWithParam<FailureCase> {
protected:
    // The row without a driver relies on this, since a key left behind would give it one.
    void SetUp() override { SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey); }
};

// Each failure shows its message without owner, and neither the dialog nor
// the silent action follows. A library that answered a call is freed before
// the message shows.
TEST_P(startupFailure, ShowsItsMessageAndEnds) {
    for (const wchar_t* tail : {L"", L"/e"}) {
        auto drv = GetParam().install();
        pktest::InstalledProgram prog;
        ASSERT_TRUE(prog.Start(tail));
        HWND box = pktest::WaitForWindow(prog.Pid(), 15000);
        ASSERT_TRUE(box) << "no message";
        EXPECT_EQ(pktest::TextOf(box), L"T:STR_MSG_TITLE");
        EXPECT_EQ(pktest::MessageBoxText(box), GetParam().message);
        EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
        EXPECT_FALSE(GetDlgItem(box, IDCANCEL)) << "OK only";
        // Rows that fail before the first call have no such line, or no driver at all. The log is
        // read while the box is still open, because an unload at exit would look the same
        // afterwards.
        if (drv && drv->LogText().find("GetVersionInfo") != std::string::npos) {
            EXPECT_EQ(drv->Log().back(), "unload") << "the message shows while the library is loaded";
        }
        pktest::Click(box, IDOK);
        EXPECT_EQ(prog.WaitExit(), 0u);
        if (drv) {
            // "/e" writes 0x305, the value already in force, so the control word alone would not
            // reveal a write; the log does.
            EXPECT_EQ(drv->LogText().find("SetPowerkeepControl"), std::string::npos);
            EXPECT_EQ(drv->Control(), 0x305u);
        }
    }
}

// The row names hold spaces, which test names may not, so the rows go by index and PrintTo
// supplies the name.
INSTANTIATE_TEST_SUITE_P(Table, startupFailure, testing::ValuesIn(kFailures));

TEST(startupWithoutCatalogue, MessageHasEmptyTitleAndText) {
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey);
    pktest::InstalledProgram prog(L"");
    ASSERT_TRUE(prog.Start(L""));
    HWND box = pktest::WaitForWindow(prog.Pid(), 15000);
    ASSERT_TRUE(box);
    EXPECT_EQ(pktest::TextOf(box), L"");
    EXPECT_EQ(pktest::MessageBoxText(box), L"");
    pktest::Click(box, IDOK);
    EXPECT_EQ(prog.WaitExit(), 0u);
}

}  // namespace
