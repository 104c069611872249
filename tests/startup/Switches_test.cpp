#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ProgramRun.h"
#include "SimDriverInstall.h"
#include "UiProbe.h"
#include "resource.h"

namespace {

enum class Shown { kNothing, kTwoChoice, kThreeChoice };

// What a start with a tail shows, and what it does to the driver.
struct SwitchCase {
    const wchar_t* tail;
    DWORD info;       // capability word of the platform
    Shown shown;
    DWORD written;    // control word written, 0 for none
    bool driverUsed;  // false: the library is never even loaded
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << "tail \"" << testing::PrintToString(std::wstring(c.tail)) << "\" info " << c.info;
}

const SwitchCase kCases[] = {
    // silent actions, three-choice platform (control word 0x305 before)
    {L"/d", 0x2, Shown::kNothing, 0x301, true},
    {L"/e", 0x2, Shown::kNothing, 0x305, true},
    {L"/b", 0x2, Shown::kNothing, 0x304, true},
    {L"/d /e /b", 0x2, Shown::kNothing, 0x301, true},
    {L"/b /e", 0x2, Shown::kNothing, 0x305, true},
    {L"x/dy", 0x2, Shown::kNothing, 0x301, true},
    {L"/disable", 0x2, Shown::kNothing, 0x301, true},
    // "/b" only acts in the three-choice layout
    {L"/b", 0x0, Shown::kNothing, 0, true},
    {L"/b /w", 0x2, Shown::kNothing, 0, true},
    {L"/e", 0x0, Shown::kNothing, 0x305, true},
    // preview mode leaves the driver alone
    {L"/u /b", 0x2, Shown::kNothing, 0, false},
    {L"/v /b", 0x2, Shown::kNothing, 0, false},
    {L"/v /d", 0x2, Shown::kNothing, 0, false},
    // dialogs
    {L"", 0x2, Shown::kThreeChoice, 0, true},
    {L"", 0x0, Shown::kTwoChoice, 0, true},
    {L"", 0xFF02, Shown::kThreeChoice, 0, true},
    {L"", 0x0200, Shown::kTwoChoice, 0, true},
    {L"/w", 0x2, Shown::kTwoChoice, 0, true},
    {L"/w", 0x0, Shown::kTwoChoice, 0, true},
    {L"/v", 0x2, Shown::kTwoChoice, 0, false},
    {L"/u", 0x0, Shown::kThreeChoice, 0, false},
    {L"/v /u", 0x0, Shown::kThreeChoice, 0, false},
    {L"/u /v", 0x0, Shown::kThreeChoice, 0, false},
    {L"/u /w", 0x2, Shown::kThreeChoice, 0, false},
    // what is not a switch
    {L"/D /E /B", 0x2, Shown::kThreeChoice, 0, true},
    {L"-d -e", 0x2, Shown::kThreeChoice, 0, true},
    {L"d e b", 0x2, Shown::kThreeChoice, 0, true},
    {L"/ d", 0x2, Shown::kThreeChoice, 0, true},
};

class startupSwitches : public testing::TestWithParam<SwitchCase> {};

TEST_P(startupSwitches, ShowOrChangeAsTheTailSays) {
    const SwitchCase& c = GetParam();
    pktest::SimDriverInstall drv;
    drv.Set(L"Info", c.info);
    pktest::InstalledProgram prog;
    ASSERT_TRUE(prog.Start(c.tail));

    if (c.shown != Shown::kNothing) {
        HWND dlg = pktest::WaitForWindow(prog.Pid(), 15000);
        ASSERT_TRUE(dlg) << "no dialog";
        EXPECT_EQ(pktest::TextOf(dlg), L"T:IDD_MAINDLG");
        bool three = GetDlgItem(dlg, IDC_RADIO3_DISABLE) != nullptr;
        bool two = GetDlgItem(dlg, IDC_RADIO2_DISABLE) != nullptr;
        EXPECT_EQ(three, c.shown == Shown::kThreeChoice);
        EXPECT_EQ(two, c.shown == Shown::kTwoChoice);
        pktest::Click(dlg, IDCANCEL);
    }
    // A window left open (a dialog, a message box) keeps it running past the wait.
    EXPECT_EQ(prog.WaitExit(), 0u);
    EXPECT_EQ(drv.Control(), c.written ? c.written : 0x305u);

    std::string log = drv.LogText();
    size_t writes = 0;
    for (size_t at = 0; (at = log.find("SetPowerkeepControl", at)) != std::string::npos; ++at) ++writes;
    EXPECT_EQ(writes, c.written ? 1u : 0u) << log;
    EXPECT_EQ(log.find("load") != std::string::npos, c.driverUsed) << log;
}

INSTANTIATE_TEST_SUITE_P(Table, startupSwitches, testing::ValuesIn(kCases));

// The switches are looked for only after the program's name, however the
// name is written: quoted or not, and also when the name itself holds "/d"
// or "/e" (a folder reached with forward slashes).
TEST(startupCommandLineName, IsNotReadForSwitches) {
    enum class Name { kQuoted, kPlain, kForwardSlashes };
    struct NameCase {
        const char* name;
        Name form;
        const wchar_t* tail;
        DWORD written;  // 0: the dialog opens and nothing is written
    };
    const NameCase kCases[] = {
        {"quoted", Name::kQuoted, L"", 0},
        {"plain", Name::kPlain, L"", 0},
        {"forward slashes", Name::kForwardSlashes, L"", 0},
        {"plain, then /b", Name::kPlain, L"/b", 0x304},
        {"forward slashes, then /b", Name::kForwardSlashes, L"/b", 0x304},
    };
    for (const NameCase& c : kCases) {
        SCOPED_TRACE(c.name);
        pktest::SimDriverInstall drv;
        pktest::InstalledProgram prog(pktest::KeyNamingCatalogue(), L"disabled-enabled");
        std::wstring exe = prog.ExePath();
        if (c.form == Name::kForwardSlashes) std::replace(exe.begin(), exe.end(), L'\\', L'/');
        if (c.form == Name::kQuoted) exe = L"\"" + exe + L"\"";
        ASSERT_NE(exe.find(c.form == Name::kForwardSlashes ? L"/disabled-enabled" : L"\\disabled"),
                  std::wstring::npos);
        ASSERT_TRUE(prog.StartWithCommandLine(exe + L" " + c.tail));
        if (!c.written) {
            HWND dlg = pktest::WaitForWindow(prog.Pid(), 15000);
            ASSERT_TRUE(dlg) << "no dialog";
            EXPECT_NE(GetDlgItem(dlg, IDC_RADIO3_DISABLE), nullptr) << "not the three-choice dialog";
            pktest::Click(dlg, IDCANCEL);
        }
        EXPECT_EQ(prog.WaitExit(), 0u);
        EXPECT_EQ(drv.Control(), c.written ? c.written : 0x305u);
    }
}

TEST(startupSecondInstance, EndsAtOnceWithoutTouchingTheFirst) {
    pktest::SimDriverInstall drv;
    pktest::InstalledProgram first;
    ASSERT_TRUE(first.Start(L""));
    HWND dlg = pktest::WaitForWindow(first.Pid(), 15000);
    ASSERT_TRUE(dlg);
    drv.ClearLog();

    for (const wchar_t* tail : {L"", L"/d", L"/u"}) {
        pktest::InstalledProgram second;
        ASSERT_TRUE(second.Start(tail));
        // Ended by itself, so it opened no window of its own.
        EXPECT_EQ(second.WaitExit(5000), 0u) << "second instance with " << tail;
    }
    EXPECT_EQ(drv.LogText(), "");  // the second instances never reached the driver
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(IsWindowVisible(dlg));
    pktest::Click(dlg, IDCANCEL);
    EXPECT_EQ(first.WaitExit(), 0u);
}

// Other programs find a running instance by the mutex's name: a process that
// holds it by that name alone makes every start end at once, before the
// driver; once it lets go, a start runs again.
TEST(startupSecondInstance, EndsAtOnceWhileTheNamedMutexIsHeld) {
    pktest::SimDriverInstall drv;
    std::unique_ptr<void, decltype(&CloseHandle)> held(
        CreateMutexW(nullptr, FALSE, L"NVPK5E2A07D1C94B36F08A1D7E4C29B5F063"), &CloseHandle);
    ASSERT_TRUE(held) << "error " << GetLastError();
    ASSERT_NE(GetLastError(), DWORD(ERROR_ALREADY_EXISTS)) << "an instance still runs";

    for (const wchar_t* tail : {L"", L"/d", L"/u"}) {
        pktest::InstalledProgram prog;
        ASSERT_TRUE(prog.Start(tail));
        EXPECT_EQ(prog.WaitExit(5000), 0u) << "start with \"" << tail << "\" ran on";
    }
    EXPECT_EQ(drv.LogText(), "");
    EXPECT_EQ(drv.Control(), 0x305u);

    held.reset();
    pktest::InstalledProgram prog;
    ASSERT_TRUE(prog.Start(L"/d"));
    EXPECT_EQ(prog.WaitExit(), 0u);
    EXPECT_EQ(drv.Control(), 0x301u) << "the start after the holder let go did nothing";
}

}  // namespace
