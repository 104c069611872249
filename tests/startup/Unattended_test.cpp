// The program as deployment tools start it: on a window station that nobody
// sees. Every row ends within a few seconds without a window, tells its
// outcome as events with the catalogue texts of the system language, exits
// with the code of the table, and the driver sees exactly the calls listed.
// (Started attended, the same rows show the boxes of the start-up, switch
// and dialog tests and exit with 0.)
#include <windows.h>
#include <sddl.h>
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "InvisibleDesktop.h"
#include "LanguageUnderTest.h"
#include "ProgramRun.h"
#include "ShippedLangInstall.h"
#include "SimDriverInstall.h"
#include "RunEvents.h"
#include "WineEvents.h"

namespace {

using pktest::Changed;
using pktest::Driver;
using pktest::Told;

// How long a row may take; a box waiting for nobody would wait for ever.
const DWORD kBoundMs = 10000;

// The instance mutex, as the row finds it.
enum Guard {
    kFree,
    kInstance,  // held by another instance: created with this account's defaults
    kSquatted,  // created first by another account (Users), open to all
    kDenied,    // created first by another account, denying everyone
    kSystemRun, // another instance run as SYSTEM: its default permissions
    kEvent,     // an event under the name
};

// Its descriptors, and the owner's SID the events name.
const wchar_t kSquattedSd[] = L"O:BUD:(A;;GA;;;WD)";
const wchar_t kDeniedSd[] = L"O:S-1-5-21-7-7-7-1001D:(D;;GA;;;WD)";
// Full access for SYSTEM, read and execute (waiting on it) for Administrators.
const wchar_t kSystemRunSd[] = L"O:SYD:(A;;GA;;;SY)(A;;GRGX;;;BA)";
const wchar_t kUsersSid[] = L"S-1-5-32-545";

using Lines = std::vector<std::string>;

struct Row {
    std::string name;
    std::wstring tail;
    Driver driver;
    DWORD info;  // capability word: 0x2 three choices, 0x0 two
    Guard guard;
    DWORD code;
    std::vector<Told> told;
    Lines log;
    DWORD control;  // the control word after the run (0x305 before)
    const wchar_t* build = L"PowerkeepMain.exe";  // or a test build of the program
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const Told kNeedUser = {"err", L"STR_MSG_NEED_USER"};
const Told kDriverError = {"err", L"STR_MSG_ERR_POWERKEEP"};
const Told kNotSupported = {"err", L"STR_MSG_NOT_SUPPORT_POWERKEEP"};
const Told kNoBatteryChoice = {"err", L"STR_MSG_NO_BATTERY_CHOICE"};
const Told kAlreadyRunning = {"trace", L"STR_MSG_ALREADY_RUNNING"};
const Told kNoMemory = {"err", L"STR_MSG_NO_MEMORY"};

const Lines kProbe = {"load", "GetVersionInfo", "GetPowerkeepInfo", "unload"};

Lines Join(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The probe, then the change: the library read again and the word written.
Lines Change(const char* written) {
    return Join(kProbe, {"load", "GetVersionInfo", "GetPowerkeepInfo", "GetPowerkeepControl",
                         std::string("SetPowerkeepControl ") + written, "unload"});
}

struct Action {
    const char* name;
    const wchar_t* tail;
    DWORD written;
    const char* writtenText;
    int mode;
    const wchar_t* choiceThree;  // the radio text naming the new choice
    const wchar_t* choiceTwo;
};
const Action kActions[] = {
    {"d", L"/d", 0x301, "0x00000301", 0, L"IDC_RADIO_DISABLE", L"IDC_RADIO_DISABLE"},
    {"e", L"/e", 0x305, "0x00000305", 1, L"IDC_RADIO_ENABLE_ONLY_AC", L"IDC_RADIO_ENABLE"},
    {"b", L"/b", 0x304, "0x00000304", 2, L"IDC_RADIO_ENABLE_AC_BATT", nullptr},
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const Action& a : kActions) {
        // Three choices: every switch sets the setting, which was 1 (0x305):
        // "/e" confirms it, the others change it.
        rows.push_back({std::string("three_") + a.name, a.tail, Driver::kWorking, 0x2, kFree, 0,
                        {Changed(a.choiceThree, a.mode, a.tail, 1)}, Change(a.writtenText), a.written});
        // Two choices: "/b" asks for what the platform does not offer.
        bool b = a.tail == std::wstring(L"/b");
        rows.push_back({std::string("two_") + a.name, a.tail, Driver::kWorking, 0x0, kFree,
                        b ? DWORD(ERROR_INVALID_PARAMETER) : 0,
                        b ? std::vector<Told>{kNoBatteryChoice}
                          : std::vector<Told>{Changed(a.choiceTwo, a.mode, a.tail, 1)},
                        b ? kProbe : Change(a.writtenText), b ? 0x305 : a.written});
        // Another instance runs: nothing changes, whatever the platform.
        for (DWORD info : {DWORD(0x2), DWORD(0x0)})
            rows.push_back({std::string("guardHeld_") + (info ? "three_" : "two_") + a.name, a.tail,
                            Driver::kWorking, info, kInstance, ERROR_INSTALL_ALREADY_RUNNING, {kAlreadyRunning},
                            {}, 0x305});

        // Each start-up failure, and the change refused.
        struct Failure {
            const char* name;
            Driver driver;
            DWORD code;
            Told told;
            Lines log;
        };
        const Failure failures[] = {
            {"noDriver", Driver::kNone, ERROR_DLL_NOT_FOUND, kDriverError, {}},
            {"noFile", Driver::kNoFile, ERROR_DLL_NOT_FOUND, kDriverError, {}},
            {"noEntryPoint", Driver::kNoEntryPoint, ERROR_DLL_NOT_FOUND, kDriverError, {"load", "unload"}},
            {"versionFails", Driver::kVersionFails, ERROR_DLL_NOT_FOUND, kDriverError,
             {"load", "GetVersionInfo fail", "unload"}},
            {"versionOld", Driver::kVersionOld, ERROR_REVISION_MISMATCH, kDriverError,
             {"load", "GetVersionInfo", "unload"}},
            {"versionUnwritten", Driver::kVersionUnwritten, ERROR_REVISION_MISMATCH, kDriverError,
             {"load", "GetVersionInfo", "unload"}},
            {"infoFails", Driver::kInfoFails, ERROR_NOT_SUPPORTED, kNotSupported,
             {"load", "GetVersionInfo", "GetPowerkeepInfo fail", "unload"}},
            {"controlFails", Driver::kControlFails, ERROR_GEN_FAILURE, kDriverError,
             Join(kProbe, {"load", "GetVersionInfo", "GetPowerkeepInfo", "GetPowerkeepControl fail", "unload"})},
            {"setFails", Driver::kSetFails, ERROR_GEN_FAILURE, kDriverError,
             Join(kProbe, {"load", "GetVersionInfo", "GetPowerkeepInfo", "GetPowerkeepControl",
                           std::string("SetPowerkeepControl ") + a.writtenText + " fail", "unload"})},
        };
        for (const Failure& f : failures)
            rows.push_back({std::string(f.name) + "_" + a.name, a.tail, f.driver, 0x2, kFree, f.code, {f.told},
                            f.log, 0x305});
    }
    // "/b" where "/w" forces two choices, and in preview mode.
    rows.push_back({"three_b_w", L"/b /w", Driver::kWorking, 0x2, kFree, ERROR_INVALID_PARAMETER,
                    {kNoBatteryChoice}, kProbe, 0x305});
    rows.push_back({"previewThree_b", L"/u /b", Driver::kWorking, 0x2, kFree, 0, {}, {}, 0x305});
    rows.push_back({"previewTwo_d", L"/v /d", Driver::kWorking, 0x2, kFree, 0, {}, {}, 0x305});
    rows.push_back({"previewTwo_b", L"/v /b", Driver::kWorking, 0x2, kFree, ERROR_INVALID_PARAMETER,
                    {kNoBatteryChoice}, {}, 0x305});
    // No action switch asks for the dialog, which needs a user: said at
    // once, before the guard and the driver.
    const DWORD needUser = ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION;
    rows.push_back({"three_dialog", L"", Driver::kWorking, 0x2, kFree, needUser, {kNeedUser}, {}, 0x305});
    rows.push_back({"two_dialog", L"", Driver::kWorking, 0x0, kFree, needUser, {kNeedUser}, {}, 0x305});
    rows.push_back({"three_dialog_w", L"/w", Driver::kWorking, 0x2, kFree, needUser, {kNeedUser}, {}, 0x305});
    rows.push_back({"previewTwo_dialog", L"/v", Driver::kWorking, 0x2, kFree, needUser, {kNeedUser}, {}, 0x305});
    rows.push_back({"guardHeld_dialog", L"", Driver::kWorking, 0x2, kInstance, needUser, {kNeedUser}, {}, 0x305});
    rows.push_back({"noDriver_dialog", L"", Driver::kNone, 0x2, kFree, needUser, {kNeedUser}, {}, 0x305});

    // A library that is no image: the load fails, told as an unusable
    // driver. (Wine shows no box for a bad image whatever the error mode;
    // refusesLoad_e shows the error mode set before the load: 0x8003, no
    // critical-error, fault or open-file box.)
    rows.push_back({"damaged_e", L"/e", Driver::kDamaged, 0x2, kFree, ERROR_DLL_NOT_FOUND, {kDriverError}, {},
                    0x305});
    rows.push_back({"refusesLoad_e", L"/e", Driver::kRefusesLoad, 0x2, kFree, ERROR_DLL_NOT_FOUND,
                    {kDriverError}, {"load refused, error mode 0x8003", "unload"}, 0x305});
    // A mutex of another account is no instance of the program: said at
    // once, never a wait, naming the owner where the mutex lets it be read.
    rows.push_back({"squatted_e", L"/e", Driver::kWorking, 0x2, kSquatted, ERROR_ACCESS_DENIED,
                    {{"err", L"STR_MSG_BLOCKED", kUsersSid}}, {}, 0x305});
    rows.push_back({"denied_e", L"/e", Driver::kWorking, 0x2, kDenied, ERROR_ACCESS_DENIED,
                    {{"err", L"STR_MSG_BLOCKED"}}, {}, 0x305});
    // An object of another type under the name (any user can create one as
    // "Global\" and the name, which is the program's name in session 0):
    // blocked at once, naming nobody.
    rows.push_back({"event_e", L"/e", Driver::kWorking, 0x2, kEvent, ERROR_ACCESS_DENIED,
                    {{"err", L"STR_MSG_BLOCKED"}}, {}, 0x305});
    // A SYSTEM run's mutex lets an administrator's run wait on it and read
    // its owner, and no more: another instance, not a block.
    rows.push_back({"systemRun_e", L"/e", Driver::kWorking, 0x2, kSystemRun, ERROR_INSTALL_ALREADY_RUNNING,
                    {kAlreadyRunning}, {}, 0x305});
    // Memory runs out in the driver probe: no "Runtime Error" box.
    rows.push_back({"heapOut_e", L"/e", Driver::kWorking, 0x2, kFree, ERROR_NOT_ENOUGH_MEMORY, {kNoMemory}, {},
                    0x305, L"powerkeep_heapout.exe"});
    return rows;
}

std::string Narrow(const std::wstring& s) { return testing::PrintToString(s); }

class unattendedRun : public testing::TestWithParam<Row> {
protected:
    void SetUp() override { SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey); }

    pktest::InvisibleDesktop desktop_;
    pktest::StderrFile stderr_;
    pktest::ScopedEnvironment debug_{L"WINEDEBUG", pktest::kEventLogDebug};
};

TEST_P(unattendedRun, EndsAtOnceTellingTheOutcome) {
    const Row& r = GetParam();
    ASSERT_TRUE(desktop_.IsReady()) << "no invisible window station, error " << GetLastError();
    ASSERT_TRUE(stderr_.IsAvailable()) << "not started through tests/rig/stderr-file.sh";
    const pktest::LanguageUnderTest lang = pktest::CurrentLanguage();

    auto drv = pktest::InstallDriver(r.driver, r.info);
    std::unique_ptr<void, decltype(&CloseHandle)> held(nullptr, &CloseHandle);
    const wchar_t kName[] = L"NVPK5E2A07D1C94B36F08A1D7E4C29B5F063";
    if (r.guard == kEvent) {
        // Under Wine the test and the program share a session's namespace,
        // not the global one that "Global\" names.
        held.reset(CreateEventW(nullptr, TRUE, FALSE, kName));
        ASSERT_TRUE(held) << "error " << GetLastError();
    } else if (r.guard != kFree) {
        const wchar_t* sddl = r.guard == kSquatted ? kSquattedSd : r.guard == kDenied ? kDeniedSd : kSystemRunSd;
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (r.guard != kInstance) {
            ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr));
        }
        SECURITY_ATTRIBUTES sa = {sizeof(sa), sd, FALSE};
        held.reset(CreateMutexW(sd ? &sa : nullptr, FALSE, kName));
        LocalFree(sd);
        ASSERT_TRUE(held) << "error " << GetLastError();
    }
    pktest::InstalledProgram prog(L"");
    if (r.build != std::wstring(L"PowerkeepMain.exe")) {
        ASSERT_TRUE(CopyFileW((pktest::ExeDir() + r.build).c_str(), prog.ExePath().c_str(), FALSE));
    }
    ASSERT_TRUE(pktest::InstallShippedLang(prog.Dir()));
    stderr_.TakeNew();
    ASSERT_TRUE(prog.StartAs(prog.ExePath(), L"\"" + prog.ExePath() + L"\" " + r.tail, prog.Dir(), nullptr,
                             desktop_.Name().c_str()))
        << "error " << GetLastError();

    // Every window it makes on the desktop, while it runs.
    std::set<std::wstring> windows;
    const DWORD started = GetTickCount();
    while (prog.Running() && GetTickCount() - started < kBoundMs) {
        for (const std::wstring& w : desktop_.WindowsOf(prog.Pid())) windows.insert(w);
        Sleep(20);
    }
    std::string seen = windows.empty() ? " none" : "";
    for (const std::wstring& w : windows) seen += " " + Narrow(w);
    if (prog.Running()) {
        FAIL() << "HANG: " << Narrow(r.tail) << " still runs after " << kBoundMs / 1000
               << " s, with windows:" << seen << "; ending it";
    }
    EXPECT_EQ(prog.WaitExit(0), r.code);
    EXPECT_TRUE(windows.empty()) << "windows:" << seen;

    // Each event: its catalogue text in the system language, then its key,
    // then the detail, if any; a change's own four strings.
    pktest::ExpectEvents(pktest::EventStrings(stderr_.TakeNew()), r.told, lang);

    if (drv) {
        EXPECT_EQ(drv->Log(), r.log);
        EXPECT_EQ(drv->Control(), r.control);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, unattendedRun, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// Event Viewer formats each event through the program's message table, the
// registered EventMessageFile: a catalogue message (ID 1), a change of the
// setting (ID 2) and a setting in force already (ID 3) all show their
// first string, the text.
TEST(unattendedEventMessage, ShowsTheText) {
    HMODULE program = LoadLibraryExW((pktest::ExeDir() + L"PowerkeepMain.exe").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(program) << "PowerkeepMain.exe is not built";
    for (DWORD id : {1u, 2u, 3u}) {
        SCOPED_TRACE("event ID " + std::to_string(id));
        DWORD_PTR strings[] = {reinterpret_cast<DWORD_PTR>(L"Die \u00c4nderung\r\nzwei Zeilen"),
                               reinterpret_cast<DWORD_PTR>(L"IDC_RADIO_DISABLE"), reinterpret_cast<DWORD_PTR>(L"0"),
                               reinterpret_cast<DWORD_PTR>(L"/d")};
        wchar_t shown[256] = L"";
        DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, program, id, 0,
                                 shown, ARRAYSIZE(shown), reinterpret_cast<va_list*>(strings));
        ASSERT_GT(n, 0u) << "no message, error " << GetLastError();
        std::wstring text(shown, n);
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
        EXPECT_EQ(text, reinterpret_cast<const wchar_t*>(strings[0]));
    }
    FreeLibrary(program);
}

}  // namespace
