// Twenty copies of the real program started at once: one of them takes the
// single-instance mutex, the others end at once without a window, a message
// or a call into the driver, and every one exits with code 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"
#include "SimDriverInstall.h"
#include "UiProbe.h"
#include "resource.h"

namespace {

const int kInstances = 20;
const DWORD kWaitMs = 60000;

using Started = pktest::ProgramProcess;

// Starts the installed program with a tail.
bool Start(Started& r, const pktest::InstalledProgram& prog, const std::wstring& tail) {
    return r.Start(prog.ExePath(), L"\"" + prog.ExePath() + L"\" " + tail, prog.Dir());
}

// Splits the driver log into the runs that used it: each begins with "load"
// and ends with "unload"; false when two runs' lines are interleaved.
bool WholeRuns(const std::vector<std::string>& log, std::vector<std::vector<std::string>>* runs) {
    for (const std::string& line : log) {
        if (line == "load") {
            if (!runs->empty() && runs->back().back() != "unload") return false;
            runs->push_back({});
        } else if (runs->empty() || runs->back().back() == "unload") {
            return false;
        }
        runs->back().push_back(line);
    }
    return runs->empty() || runs->back().back() == "unload";
}

const std::vector<std::string> kProbe = {"load", "GetVersionInfo", "GetPowerkeepInfo", "unload"};

TEST(robustLoad, TwentyInstancesShowOneDialog) {
    pktest::SimDriverInstall drv;
    pktest::InstalledProgram prog;
    std::vector<Started> runs(kInstances);
    for (Started& r : runs) ASSERT_TRUE(Start(r, prog, L""));

    // All but the mutex holder end on their own.
    DWORD start = GetTickCount();
    std::vector<const Started*> alive;
    do {
        alive.clear();
        for (const Started& r : runs)
            if (r.Running()) alive.push_back(&r);
        if (alive.size() <= 1) break;
        Sleep(50);
    } while (GetTickCount() - start < kWaitMs);
    ASSERT_EQ(alive.size(), 1u) << "instances still running";

    HWND dlg = pktest::WaitForWindow(alive[0]->Pid(), kWaitMs);
    ASSERT_TRUE(dlg) << "the remaining instance shows no dialog";
    EXPECT_NE(GetDlgItem(dlg, IDC_RADIO3_DISABLE), nullptr);
    EXPECT_EQ(pktest::TopLevelWindows(alive[0]->Pid()).size(), 1u);
    for (const Started& r : runs) {
        if (&r == alive[0]) continue;
        EXPECT_EQ(r.WaitExit(0), 0u) << "pid " << r.Pid();
    }

    pktest::Click(dlg, IDCANCEL);
    EXPECT_EQ(alive[0]->WaitExit(kWaitMs), 0u);

    // One probe and one read of the setting, both by the dialog's instance.
    std::vector<std::string> expected = kProbe;
    expected.insert(expected.end(), {"load", "GetVersionInfo", "GetPowerkeepInfo",
                                     "GetPowerkeepControl", "unload"});
    EXPECT_EQ(drv.Log(), expected);
}

// Silent instances at once: they take turns, never two in the driver at
// the same time, and each that got its turn made its one change.
TEST(robustLoad, TwentySilentInstancesTakeTurns) {
    pktest::SimDriverInstall drv;
    pktest::InstalledProgram prog;
    std::vector<Started> runs(kInstances);
    for (Started& r : runs) ASSERT_TRUE(Start(r, prog, L"/d"));
    for (const Started& r : runs) EXPECT_EQ(r.WaitExit(kWaitMs), 0u) << "pid " << r.Pid();

    std::vector<std::vector<std::string>> used;
    ASSERT_TRUE(WholeRuns(drv.Log(), &used)) << drv.LogText();
    ASSERT_FALSE(used.empty());
    ASSERT_EQ(used.size() % 2, 0u) << drv.LogText();
    EXPECT_LE(used.size(), 2u * kInstances);
    const std::vector<std::string> change = {"load", "GetVersionInfo", "GetPowerkeepInfo",
                                             "GetPowerkeepControl", "SetPowerkeepControl 0x00000301",
                                             "unload"};
    for (size_t i = 0; i < used.size(); i += 2) {
        EXPECT_EQ(used[i], kProbe) << "run " << i;
        EXPECT_EQ(used[i + 1], change) << "run " << i + 1;
    }
    EXPECT_EQ(drv.Control(), 0x301u);
}

}  // namespace
