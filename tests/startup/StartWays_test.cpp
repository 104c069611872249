// The program started the ways scripts, deployment tools and scheduled tasks
// start it: from another current folder, by a relative or a short path, from
// a folder with spaces and non-ASCII characters, with a minimal environment.
// Each way opens the dialog, runs a silent switch, and shows a start-up
// message, with the texts of the program's own catalogue and the driver calls
// a start from its own folder makes.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "SimDriverInstall.h"
#include "UiProbe.h"
#include "resource.h"

namespace {

const DWORD kWaitMs = 15000;

enum class Way { kAbsolutePath, kRelativePath, kShortPath, kSpacesAndNonAscii, kMinimalEnvironment };

struct StartWay {
    const char* name;
    Way way;
    const wchar_t* folderTag;  // the program's folder
};

void PrintTo(const StartWay& w, std::ostream* os) { *os << w.name; }

const StartWay kWays[] = {
    {"AbsolutePath", Way::kAbsolutePath, L"prog"},
    {"RelativePath", Way::kRelativePath, L"prog"},
    {"ShortPath", Way::kShortPath, L"Powerkeep Program Folder"},
    {"SpacesAndNonAscii", Way::kSpacesAndNonAscii,
     L"Power keep \u00c4\u00e9\u00f1 \u65e5\u672c\u8a9e \u0416"},
    {"MinimalEnvironment", Way::kMinimalEnvironment, L"prog"},
};

// What a catalogue in the current folder would give instead of the program's.
std::wstring DecoyCatalogue() {
    std::wstring body = pktest::KeyNamingCatalogue();
    for (size_t at = 0; (at = body.find(L"=T:", at)) != std::wstring::npos; at += 5)
        body.replace(at, 3, L"=CWD:");
    return body;
}

using Lines = std::vector<std::string>;

// The program in a folder of its own, started from another one that holds a
// map and catalogue of its own.
class startupWays : public testing::TestWithParam<StartWay> {
protected:
    void SetUp() override {
        prog_.reset(new pktest::InstalledProgram(pktest::KeyNamingCatalogue(), GetParam().folderTag));
        pktest::WriteUtf16File(cwd_ / L"Language.ini", L"[Folder]\r\nDefault=Lang\r\n");
        pktest::WriteUtf16File(cwd_ / L"Lang\\PWKMSG.ini", DecoyCatalogue());
        if (GetParam().way == Way::kShortPath) {
            wchar_t shortPath[MAX_PATH];
            DWORD n = GetShortPathNameW(prog_->ExePath().c_str(), shortPath, ARRAYSIZE(shortPath));
            if (n == 0 || n >= ARRAYSIZE(shortPath) || std::wcschr(shortPath, L' '))
                GTEST_SKIP() << "Wine gives no short path for the program's folder";
            shortExe_ = shortPath;
        }
    }

    // Starts the program with tail the way of this row.
    bool Start(const std::wstring& tail) {
        const std::wstring quoted = L"\"" + prog_->ExePath() + L"\" " + tail;
        // A script's shell runs in the folder it starts the program from.
        pktest::CurrentDir shell(cwd_.Path());
        bool ok = false;
        switch (GetParam().way) {
        case Way::kAbsolutePath:
        case Way::kSpacesAndNonAscii:
            ok = prog_->StartAs(L"", quoted, cwd_.Path(), nullptr);
            break;
        case Way::kRelativePath: {
            // ..\<program folder>\PowerkeepMain.exe, from a sibling folder.
            std::wstring dir = prog_->Dir().substr(0, prog_->Dir().size() - 1);
            std::wstring relative = L"..\\" + dir.substr(dir.rfind(L'\\') + 1) + L"\\PowerkeepMain.exe";
            ok = prog_->StartAs(L"", relative + L" " + tail, cwd_.Path(), nullptr);
            break;
        }
        case Way::kShortPath:
            ok = prog_->StartAs(L"", shortExe_ + L" " + tail, cwd_.Path(), nullptr);
            break;
        case Way::kMinimalEnvironment: {
            static const wchar_t kEnvironment[] = L"PKTEST=1\0";
            ok = prog_->StartAs(L"", quoted, cwd_.Path(), kEnvironment);
            break;
        }
        }
        EXPECT_TRUE(ok) << "CreateProcess failed, error " << GetLastError();
        return ok;
    }

    pktest::SimDriverInstall driver_;
    pktest::ScratchDir cwd_{L"cwd"};
    std::unique_ptr<pktest::InstalledProgram> prog_;
    std::wstring shortExe_;
};

TEST_P(startupWays, DialogShowsTheProgramsTexts) {
    ASSERT_TRUE(Start(L""));
    HWND dlg = pktest::WaitForWindow(prog_->Pid(), kWaitMs);
    ASSERT_TRUE(dlg) << "no dialog";
    EXPECT_EQ(pktest::TextOf(dlg), L"T:IDD_MAINDLG");
    EXPECT_EQ(pktest::ItemText(dlg, IDC_LBL_DESC), L"T:IDC_LBL_DESC");
    EXPECT_EQ(pktest::ItemText(dlg, IDC_BUTTON_CHANGE), L"T:IDC_BUTTON_CHANGE");
    EXPECT_EQ(pktest::ItemText(dlg, IDC_RADIO3_ENABLE_ONLY_AC), L"T:IDC_RADIO_ENABLE_ONLY_AC");
    EXPECT_TRUE(pktest::IsChecked(dlg, IDC_RADIO3_ENABLE_ONLY_AC)) << "not the driver's setting";
    pktest::Click(dlg, IDCANCEL);
    EXPECT_EQ(prog_->WaitExit(), 0u);
    EXPECT_EQ(driver_.Log(), (Lines{"load", "GetVersionInfo", "GetPowerkeepInfo", "unload", "load",
                                    "GetVersionInfo", "GetPowerkeepInfo", "GetPowerkeepControl",
                                    "unload"}));
}

TEST_P(startupWays, SilentSwitchChangesTheSetting) {
    ASSERT_TRUE(Start(L"/d"));
    // A window (the dialog, a message) would keep it running past the wait.
    EXPECT_EQ(prog_->WaitExit(), 0u);
    EXPECT_EQ(driver_.Control(), 0x301u);
    EXPECT_EQ(driver_.Log(), (Lines{"load", "GetVersionInfo", "GetPowerkeepInfo", "unload", "load",
                                    "GetVersionInfo", "GetPowerkeepInfo", "GetPowerkeepControl",
                                    "SetPowerkeepControl 0x00000301", "unload"}));
}

TEST_P(startupWays, SilentSwitchShowsTheProgramsMessage) {
    driver_.Set(L"Fail", L"GetPowerkeepInfo");
    ASSERT_TRUE(Start(L"/d"));
    HWND box = pktest::WaitForWindow(prog_->Pid(), kWaitMs);
    ASSERT_TRUE(box) << "no message";
    EXPECT_EQ(pktest::TextOf(box), L"T:STR_MSG_TITLE");
    EXPECT_EQ(pktest::MessageBoxText(box), L"T:STR_MSG_NOT_SUPPORT_POWERKEEP");
    pktest::Click(box, IDOK);
    EXPECT_EQ(prog_->WaitExit(), 0u);
    EXPECT_EQ(driver_.Control(), 0x305u);
    EXPECT_EQ(driver_.Log(), (Lines{"load", "GetVersionInfo", "GetPowerkeepInfo fail", "unload"}));
}

INSTANTIATE_TEST_SUITE_P(Table, startupWays, testing::ValuesIn(kWays),
                         [](const testing::TestParamInfo<StartWay>& info) { return std::string(info.param.name); });

}  // namespace
