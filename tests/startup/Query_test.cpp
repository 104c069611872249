// "/q", the setting read back, and the events every change leaves: the real
// program as scripts and deployment tools start it, with its standard
// output a pipe, a file, a file opened for reading only (every write fails)
// or none, on a visible window station (attended) or one nobody sees
// (unattended). Each row checks the line written, the exit code, the box
// shown, the events told and what the driver saw.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "InvisibleDesktop.h"
#include "LanguageUnderTest.h"
#include "ProgramRun.h"
#include "RunEvents.h"
#include "ShippedLangInstall.h"
#include "SimDriverInstall.h"
#include "StdOutput.h"
#include "UiProbe.h"
#include "UserThread.h"
#include "WineEvents.h"
#include "resource.h"

namespace {

using pktest::Changed;
using pktest::Driver;
using pktest::Told;
using Lines = std::vector<std::string>;

using pktest::Out;
using pktest::Output;

struct Row {
    std::string name;
    std::wstring tail;
    Driver driver;
    DWORD info;      // capability word: 0x2 three choices, 0x0 two
    DWORD control;   // the control word before the run
    bool unattended;
    Out out;
    bool guardHeld;
    std::string line;      // what the output receives
    DWORD code;            // exit code
    std::vector<Told> told;
    const wchar_t* box;    // attended: the key of the box's text; null for none
    bool boxNamesChoice;   // the box holds only the first line of that text
    Lines log;
    DWORD after;           // the control word after the run
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const Lines kProbe = {"load", "GetVersionInfo", "GetPowerkeepInfo", "unload"};
Lines Join(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const Lines kRead = Join(kProbe, {"load", "GetVersionInfo", "GetPowerkeepInfo", "GetPowerkeepControl", "unload"});

const Told kDriverError = {"err", L"STR_MSG_ERR_POWERKEEP"};

struct Mode {
    const char* name;
    DWORD control;
    const char* line;
    const wchar_t* number;  // the line's number, as an event gives it
    const wchar_t* choiceThree;
    const wchar_t* choiceTwo;
};
const Mode kModes[] = {
    {"off", 0x301, "0\r\n", L"0", L"IDC_RADIO_DISABLE", L"IDC_RADIO_DISABLE"},
    {"mains", 0x305, "1\r\n", L"1", L"IDC_RADIO_ENABLE_ONLY_AC", L"IDC_RADIO_ENABLE"},
    {"battery", 0x304, "2\r\n", L"2", L"IDC_RADIO_ENABLE_AC_BATT", L"IDC_RADIO_ENABLE_AC_BATT"},
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const char* outNames[] = {"pipe", "file", "readOnly", "none"};
    // Each mode, on each layout: the line into a pipe or a file, attended
    // or not. A line not written (an output whose writes fail, or none):
    // attended, the box naming the choice, and 0; unattended, 29 and its
    // event with the mode's number.
    for (const Mode& m : kModes) {
        for (DWORD info : {DWORD(0x2), DWORD(0x0)}) {
            const wchar_t* choice = info ? m.choiceThree : m.choiceTwo;
            std::string layout = info ? "three_" : "two_";
            for (bool unattended : {false, true}) {
                for (Out out : {Out::kPipe, Out::kFile, Out::kReadOnly, Out::kNone}) {
                    bool written = out == Out::kPipe || out == Out::kFile;
                    bool box = !unattended && !written;
                    bool lost = unattended && !written;
                    rows.push_back({layout + m.name + (unattended ? "_unattended_" : "_attended_") +
                                        outNames[int(out)],
                                    L"/q", Driver::kWorking, info, m.control, unattended, out, false,
                                    written ? m.line : "", lost ? DWORD(ERROR_WRITE_FAULT) : 0,
                                    lost ? std::vector<Told>{{"err", L"STR_MSG_NOT_WRITTEN", m.number}}
                                         : std::vector<Told>{},
                                    box ? choice : nullptr, true, kRead, m.control});
                }
            }
        }
    }
    // "/w" makes the box name the two-choice radio.
    rows.push_back({"three_w_mains_attended_none", L"/q /w", Driver::kWorking, 0x2, 0x305, false, Out::kNone,
                    false, "", 0, {}, L"IDC_RADIO_ENABLE", true, kRead, 0x305});

    // Each start-up failure, and each read the driver refuses: the
    // switches' code and event unattended, no line either way.
    struct Failure {
        const char* name;
        Driver driver;
        bool guardHeld;
        DWORD code;
        Told told;
        bool boxAttended;  // the start-up's box
        Lines log;
    };
    const Failure failures[] = {
        {"guardHeld", Driver::kWorking, true, ERROR_INSTALL_ALREADY_RUNNING, {"trace", L"STR_MSG_ALREADY_RUNNING"},
         false, {}},
        {"noDriver", Driver::kNone, false, ERROR_DLL_NOT_FOUND, kDriverError, true, {}},
        {"noFile", Driver::kNoFile, false, ERROR_DLL_NOT_FOUND, kDriverError, true, {}},
        {"noEntryPoint", Driver::kNoEntryPoint, false, ERROR_DLL_NOT_FOUND, kDriverError, true,
         {"load", "unload"}},
        {"versionFails", Driver::kVersionFails, false, ERROR_DLL_NOT_FOUND, kDriverError, true,
         {"load", "GetVersionInfo fail", "unload"}},
        {"versionOld", Driver::kVersionOld, false, ERROR_REVISION_MISMATCH, kDriverError, true,
         {"load", "GetVersionInfo", "unload"}},
        {"versionUnwritten", Driver::kVersionUnwritten, false, ERROR_REVISION_MISMATCH, kDriverError, true,
         {"load", "GetVersionInfo", "unload"}},
        {"infoFails", Driver::kInfoFails, false, ERROR_NOT_SUPPORTED, {"err", L"STR_MSG_NOT_SUPPORT_POWERKEEP"},
         true, {"load", "GetVersionInfo", "GetPowerkeepInfo fail", "unload"}},
        {"controlFails", Driver::kControlFails, false, ERROR_GEN_FAILURE, kDriverError, true,
         Join(kProbe, {"load", "GetVersionInfo", "GetPowerkeepInfo", "GetPowerkeepControl fail", "unload"})},
        {"unknownMode", Driver::kUnknownMode, false, ERROR_GEN_FAILURE, kDriverError, true, kRead},
    };
    for (const Failure& f : failures) {
        DWORD control = f.driver == Driver::kUnknownMode ? 0x303 : 0x305;
        rows.push_back({std::string(f.name) + "_unattended", L"/q", f.driver, 0x2, control, true, Out::kPipe,
                        f.guardHeld, "", f.code, {f.told}, nullptr, false, f.log, control});
        // Attended: the start-up's box, or the driver's error box for a
        // refused read, no event, and 0.
        rows.push_back({std::string(f.name) + "_attended", L"/q", f.driver, 0x2, control, false, Out::kPipe,
                        f.guardHeld, "", 0, {}, f.boxAttended ? f.told.key : nullptr, false, f.log, control});
    }
    // Preview mode reads nothing: it ends as a refused read.
    for (const wchar_t* tail : {L"/v /q", L"/u /q"}) {
        std::string name = tail[1] == L'v' ? "previewTwo" : "previewThree";
        rows.push_back({name + "_unattended", tail, Driver::kWorking, 0x2, 0x305, true, Out::kPipe, false, "",
                        ERROR_GEN_FAILURE, {kDriverError}, nullptr, false, {}, 0x305});
        rows.push_back({name + "_attended", tail, Driver::kWorking, 0x2, 0x305, false, Out::kNone, false, "", 0,
                        {}, L"STR_MSG_ERR_POWERKEEP", false, {}, 0x305});
    }

    // An action wins over "/q": the change is made, and recorded, and no
    // line is written (the setting was 1).
    const Lines change = Join(kProbe, {"load", "GetVersionInfo", "GetPowerkeepInfo", "GetPowerkeepControl",
                                       "SetPowerkeepControl 0x00000301", "unload"});
    for (bool unattended : {false, true}) {
        std::string seat = unattended ? "_unattended" : "_attended";
        rows.push_back({"q_d" + seat, L"/q /d", Driver::kWorking, 0x2, 0x305, unattended, Out::kPipe, false, "",
                        0, {Changed(L"IDC_RADIO_DISABLE", 0, L"/d", 1)}, nullptr, false, change, 0x301});
        rows.push_back({"d_q" + seat, L"/d /q", Driver::kWorking, 0x2, 0x305, unattended, Out::kPipe, false, "",
                        0, {Changed(L"IDC_RADIO_DISABLE", 0, L"/d", 1)}, nullptr, false, change, 0x301});
        rows.push_back({"b_q_two" + seat, L"/b /q", Driver::kWorking, 0x0, 0x305, unattended, Out::kPipe, false,
                        "", unattended ? DWORD(ERROR_INVALID_PARAMETER) : 0,
                        unattended ? std::vector<Told>{{"err", L"STR_MSG_NO_BATTERY_CHOICE"}} : std::vector<Told>{},
                        nullptr, false, kProbe, 0x305});
    }

    // Every switch's change leaves its event also when attended (the setting
    // was 0: "/d" confirms it), and a change the driver refuses its error
    // event, besides no box.
    struct Action {
        const wchar_t* tail;
        DWORD info;
        const wchar_t* choice;
        int mode;
        DWORD written;
        const char* writtenText;
    };
    const Action actions[] = {
        {L"/d", 0x2, L"IDC_RADIO_DISABLE", 0, 0x301, "0x00000301"},
        {L"/e", 0x2, L"IDC_RADIO_ENABLE_ONLY_AC", 1, 0x305, "0x00000305"},
        {L"/e", 0x0, L"IDC_RADIO_ENABLE", 1, 0x305, "0x00000305"},
        {L"/b", 0x2, L"IDC_RADIO_ENABLE_AC_BATT", 2, 0x304, "0x00000304"},
    };
    for (const Action& a : actions) {
        std::string name = std::string(a.info ? "three_" : "two_") + char(a.tail[1]);
        Lines log = Join(kProbe, {"load", "GetVersionInfo", "GetPowerkeepInfo", "GetPowerkeepControl",
                                  std::string("SetPowerkeepControl ") + a.writtenText, "unload"});
        rows.push_back({name + "_attended", a.tail, Driver::kWorking, a.info, 0x301, false, Out::kPipe, false, "",
                        0, {Changed(a.choice, a.mode, a.tail, 0)}, nullptr, false, log, a.written});
        log[log.size() - 2] += " fail";
        rows.push_back({name + "_setFails_attended", a.tail, Driver::kSetFails, a.info, 0x301, false, Out::kPipe,
                        false, "", 0, {kDriverError}, nullptr, false, log, 0x301});
    }
    return rows;
}

class queryRun : public testing::TestWithParam<Row> {
protected:
    void SetUp() override { SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey); }

    pktest::InvisibleDesktop desktop_{L"pkquery"};
    pktest::StderrFile stderr_;
    pktest::ScopedEnvironment debug_{L"WINEDEBUG", pktest::kEventLogDebug};
};

TEST_P(queryRun, TellsTheSettingOrChangesIt) {
    const Row& r = GetParam();
    ASSERT_TRUE(desktop_.IsReady()) << "no invisible window station, error " << GetLastError();
    ASSERT_TRUE(stderr_.IsAvailable()) << "not started through tests/rig/stderr-file.sh";
    const pktest::LanguageUnderTest lang = pktest::CurrentLanguage();

    auto drv = pktest::InstallDriver(r.driver, r.info);
    if (drv) drv->Set(L"Control", r.control);
    std::unique_ptr<void, decltype(&CloseHandle)> held(nullptr, &CloseHandle);
    if (r.guardHeld) {
        held.reset(CreateMutexW(nullptr, FALSE, L"NVPK5E2A07D1C94B36F08A1D7E4C29B5F063"));
        ASSERT_TRUE(held) << "error " << GetLastError();
    }
    pktest::InstalledProgram prog(L"");
    ASSERT_TRUE(pktest::InstallShippedLang(prog.Dir()));
    Output out(r.out);
    ASSERT_TRUE(out.IsReady()) << "error " << GetLastError();
    stderr_.TakeNew();
    ASSERT_TRUE(prog.StartAs(prog.ExePath(), L"\"" + prog.ExePath() + L"\" " + r.tail, prog.Dir(), nullptr,
                             r.unattended ? desktop_.Name().c_str() : nullptr, out.Handle()))
        << "error " << GetLastError();

    if (r.box) {
        HWND box = pktest::WaitForWindow(prog.Pid(), 15000);
        ASSERT_TRUE(box) << "no box";
        pktest::SeenBox seen = pktest::ReadAndPressOk(box);
        std::wstring text = pkcat::ExpandLineBreaks(pkcat::ReadW(lang.catalogue, L"MAIN", r.box));
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(seen.text, r.boxNamesChoice ? pktest::ChoiceName(lang.folder, r.box) : text);
        EXPECT_EQ(seen.title, pkcat::ReadW(lang.catalogue, L"MAIN", L"STR_MSG_TITLE"));
    }
    // A box nobody answers (on the unseen desktop: any window) keeps it
    // running past the wait; it is ended then, so that its end of the pipe
    // closes and its instance lets go.
    DWORD code = prog.WaitExit(10000);
    if (code == STILL_ACTIVE) {
        prog.Kill();
        FAIL() << "still runs after 10 s: a window waits for an answer";
    }
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(out.Take(), r.line);
    pktest::ExpectEvents(pktest::EventStrings(stderr_.TakeNew()), r.told, lang);
    if (drv) {
        EXPECT_EQ(drv->Log(), r.log);
        EXPECT_EQ(drv->Control(), r.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, queryRun, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// The dialog's Change leaves the change event on each layout, or the
// confirmation where the choice was in force already (the box is the same);
// a change the driver refuses leaves its error event besides its box.
TEST(changeEvents, DialogChangeIsRecorded) {
    struct Case {
        const char* name;
        DWORD info;
        Driver driver;
        DWORD control;  // before
        int radio;
        std::vector<Told> told;
        const wchar_t* box;
        DWORD after;
    };
    const Case kCases[] = {
        {"three, off", 0x2, Driver::kWorking, 0x305, IDC_RADIO3_DISABLE,
         {Changed(L"IDC_RADIO_DISABLE", 0, L"dialog", 1)}, L"STR_MSG_FINISH_CHANGESETTING", 0x301},
        {"three, battery", 0x2, Driver::kWorking, 0x305, IDC_RADIO3_ENABLE_AC_BATT,
         {Changed(L"IDC_RADIO_ENABLE_AC_BATT", 2, L"dialog", 1)}, L"STR_MSG_FINISH_CHANGESETTING", 0x304},
        {"three, mains kept", 0x2, Driver::kWorking, 0x305, IDC_RADIO3_ENABLE_ONLY_AC,
         {Changed(L"IDC_RADIO_ENABLE_ONLY_AC", 1, L"dialog", 1)}, L"STR_MSG_FINISH_CHANGESETTING", 0x305},
        {"two, on", 0x0, Driver::kWorking, 0x301, IDC_RADIO2_ENABLE,
         {Changed(L"IDC_RADIO_ENABLE", 1, L"dialog", 0)}, L"STR_MSG_FINISH_CHANGESETTING", 0x305},
        {"three, refused", 0x2, Driver::kSetFails, 0x305, IDC_RADIO3_DISABLE, {kDriverError},
         L"STR_MSG_ERR_POWERKEEP", 0x305},
    };
    pktest::StderrFile stderrFile;
    ASSERT_TRUE(stderrFile.IsAvailable()) << "not started through tests/rig/stderr-file.sh";
    pktest::ScopedEnvironment debug(L"WINEDEBUG", pktest::kEventLogDebug);
    const pktest::LanguageUnderTest lang = pktest::CurrentLanguage();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey);
        auto drv = pktest::InstallDriver(c.driver, c.info);
        drv->Set(L"Control", c.control);
        pktest::InstalledProgram prog(L"");
        ASSERT_TRUE(pktest::InstallShippedLang(prog.Dir()));
        stderrFile.TakeNew();
        ASSERT_TRUE(prog.Start(L""));
        HWND dlg = pktest::WaitForWindow(prog.Pid(), 15000);
        ASSERT_TRUE(dlg) << "no dialog";
        pktest::Click(dlg, c.radio);
        pktest::Click(dlg, IDC_BUTTON_CHANGE);
        HWND box = pktest::WaitForWindow(prog.Pid(), 15000, pktest::kDialogClass, dlg);
        ASSERT_TRUE(box) << "no box";
        pktest::SeenBox seen = pktest::ReadAndPressOk(box);
        EXPECT_EQ(seen.text, pkcat::ExpandLineBreaks(pkcat::ReadW(lang.catalogue, L"MAIN", c.box)));
        EXPECT_EQ(prog.WaitExit(), 0u);
        pktest::ExpectEvents(pktest::EventStrings(stderrFile.TakeNew()), c.told, lang);
        EXPECT_EQ(drv->Control(), c.after);
    }
}

// A switch run at every boot, as the deployment recipes run it: the first
// run changes the setting (event 2), each later one writes the same setting
// again and confirms it (event 3).
TEST(changeEvents, RepeatedSwitchChangesOnce) {
    pktest::StderrFile stderrFile;
    ASSERT_TRUE(stderrFile.IsAvailable()) << "not started through tests/rig/stderr-file.sh";
    pktest::ScopedEnvironment debug(L"WINEDEBUG", pktest::kEventLogDebug);
    const pktest::LanguageUnderTest lang = pktest::CurrentLanguage();
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey);
    auto drv = pktest::InstallDriver(Driver::kWorking, 0x2);
    drv->Set(L"Control", 0x301);
    pktest::InstalledProgram prog(L"");
    ASSERT_TRUE(pktest::InstallShippedLang(prog.Dir()));
    stderrFile.TakeNew();
    for (int run = 0; run < 3; ++run) {
        pktest::ProgramProcess process;
        ASSERT_TRUE(process.Start(prog.ExePath(), L"\"" + prog.ExePath() + L"\" /e", prog.Dir()));
        EXPECT_EQ(process.WaitExit(), 0u);
    }
    const Told change = Changed(L"IDC_RADIO_ENABLE_ONLY_AC", 1, L"/e", 0);
    const Told confirmed = Changed(L"IDC_RADIO_ENABLE_ONLY_AC", 1, L"/e", 1);
    pktest::ExpectEvents(pktest::EventStrings(stderrFile.TakeNew()), {change, confirmed, confirmed}, lang);
    const Lines log = drv->Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetPowerkeepControl 0x00000305"), 3) << "every run writes";
    EXPECT_EQ(drv->Control(), 0x305u);
}

}  // namespace
