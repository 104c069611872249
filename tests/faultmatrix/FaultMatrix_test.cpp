// The shipped PowerkeepMain.exe, unchanged, with every fallible platform call
// of a run path failed in turn. A clean run of the path, with the fault
// injector's agent inside the program, records the calls it makes; then each
// recorded call (function and occurrence) fails in a run of its own with the
// errors Windows most plausibly gives it, except the calls of not-failed.txt.
// Every run is judged by the same rules, never by an expectation per call:
// - it ends within its bound, and not by an exception;
// - the control word is either as it was or exactly what was asked;
// - unattended: no window; exit 0 only when the setting asked for is in
//   force (driver log and control word), or for "/q" the line delivered;
//   any other exit tells its outcome as an event, and never claims another
//   instance (1618), as none ever runs beside the matrix;
// - attended: exit 0, and no confirmation of a change the driver did not take;
//   a run that cannot learn whether it is seen is judged as unattended.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DialogInput.h"
#include "FaultStart.h"
#include "InvisibleDesktop.h"
#include "LayoutControls.h"
#include "ProgramRun.h"
#include "RunEvents.h"
#include "SimDriverInstall.h"
#include "StdOutput.h"
#include "UiProbe.h"
#include "WineEvents.h"
#include "resource.h"

namespace {

using pktest::Out;

const DWORD kUnattendedBoundMs = 10000;
const DWORD kAttendedBoundMs = 20000;
// After Change, a dialog still open without a box is left as a user would.
const DWORD kDialogLeftMs = 3000;

struct Path {
    const char* name;
    const wchar_t* tail;
    bool unattended;
    Out out;
    int mode;       // the mode asked for (a switch, or the dialog's first choice); -1: none ("/q")
    bool preview;   // the driver is never touched
    DWORD control;  // before each run: a mode other than the one asked
};

void PrintTo(const Path& p, std::ostream* os) { *os << p.name; }

const Path kPaths[] = {
    {"dialog_attended", L"", false, Out::kNone, 0, false, 0xAB05},
    {"d_attended", L"/d", false, Out::kNone, 0, false, 0xAB05},
    {"d_unattended", L"/d", true, Out::kNone, 0, false, 0xAB05},
    {"e_attended", L"/e", false, Out::kNone, 1, false, 0xAB01},
    {"e_unattended", L"/e", true, Out::kNone, 1, false, 0xAB01},
    {"b_attended", L"/b", false, Out::kNone, 2, false, 0xAB05},
    {"b_unattended", L"/b", true, Out::kNone, 2, false, 0xAB05},
    {"q_attended_file", L"/q", false, Out::kFile, -1, false, 0xAB05},
    {"q_attended_none", L"/q", false, Out::kNone, -1, false, 0xAB05},
    {"q_unattended_file", L"/q", true, Out::kFile, -1, false, 0xAB05},
    {"q_unattended_none", L"/q", true, Out::kNone, -1, false, 0xAB05},
    {"previewTwo_attended", L"/v", false, Out::kNone, 0, true, 0xAB05},
    {"previewThree_attended", L"/u", false, Out::kNone, 0, true, 0xAB05},
};

// The control word that the asked mode gives: the driver's upper bits kept.
DWORD Asked(const Path& p) {
    const DWORD codes[] = {0x01, 0x05, 0x04};
    return p.mode < 0 || p.preview ? p.control : (p.control & ~0xFFu) | codes[p.mode];
}

// The errors each function fails with: what Windows most plausibly gives,
// more than one where the caller may tell them apart.
std::vector<DWORD> ErrorsFor(const std::string& f) {
    static const std::map<std::string, std::vector<DWORD>> kErrors = {
        {"CreateMutexW", {ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE}},
        {"CreateMutexExW", {ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE}},
        {"WriteFile", {ERROR_BROKEN_PIPE, ERROR_DISK_FULL}},
        {"GetFileAttributesW", {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED}},
        {"GetPrivateProfileStringW", {ERROR_FILE_NOT_FOUND}},  // the caller only sees the default
        {"LoadLibraryW", {ERROR_MOD_NOT_FOUND, ERROR_ACCESS_DENIED}},
        {"LoadLibraryExW", {ERROR_MOD_NOT_FOUND, ERROR_ACCESS_DENIED}},
        {"RegOpenKeyExW", {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED}},
        {"RegQueryValueExW", {ERROR_FILE_NOT_FOUND, ERROR_MORE_DATA}},
        {"GetProcAddress", {ERROR_PROC_NOT_FOUND}},
        {"GetModuleFileNameW", {ERROR_INSUFFICIENT_BUFFER}},
        {"GetFullPathNameW", {ERROR_FILENAME_EXCED_RANGE}},
        {"CloseHandle", {ERROR_INVALID_HANDLE}},
        {"RegCloseKey", {ERROR_INVALID_HANDLE}},
        {"FreeLibrary", {ERROR_INVALID_HANDLE}},
        {"DeregisterEventSource", {ERROR_INVALID_HANDLE}},
        {"GetStdHandle", {ERROR_INVALID_HANDLE}},
        {"malloc", {ERROR_NOT_ENOUGH_MEMORY}},
        {"calloc", {ERROR_NOT_ENOUGH_MEMORY}},
        {"realloc", {ERROR_NOT_ENOUGH_MEMORY}},
        {"HeapAlloc", {ERROR_NOT_ENOUGH_MEMORY}},
        {"DialogBoxParamW", {ERROR_NOT_ENOUGH_MEMORY}},
        {"MessageBoxW", {ERROR_NOT_ENOUGH_MEMORY}},
        {"LoadIconW", {ERROR_RESOURCE_NAME_NOT_FOUND}},
        {"GetDlgItem", {ERROR_CONTROL_ID_NOT_FOUND}},
        {"GetSystemMenu", {ERROR_INVALID_WINDOW_HANDLE}},
        {"AppendMenuW", {ERROR_NOT_ENOUGH_MEMORY}},
        {"SetDlgItemTextW", {ERROR_CONTROL_ID_NOT_FOUND}},
        {"SetWindowTextW", {ERROR_NOT_ENOUGH_MEMORY}},
        {"CheckRadioButton", {ERROR_CONTROL_ID_NOT_FOUND}},
        {"SetClassLongPtrW", {ERROR_ACCESS_DENIED}},
        {"GetSecurityInfo", {ERROR_ACCESS_DENIED}},
        {"LookupPrivilegeValueW", {ERROR_NO_SUCH_PRIVILEGE}},
        {"AdjustTokenPrivileges", {ERROR_ACCESS_DENIED}},
        {"ProcessIdToSessionId", {ERROR_ACCESS_DENIED}},
        {"GetUserObjectInformationW", {ERROR_ACCESS_DENIED}},
        {"GetProcessWindowStation", {ERROR_ACCESS_DENIED}},
        {"InitCommonControlsEx", {ERROR_NOT_ENOUGH_MEMORY}},
        {"GetVersionExW", {ERROR_INSUFFICIENT_BUFFER}},
    };
    auto it = kErrors.find(f);
    return it != kErrors.end() ? it->second : std::vector<DWORD>{ERROR_ACCESS_DENIED};
}

// The calls not failed, each with its reason: one list, not-failed.txt. An
// entry names a function (every call of it) or one occurrence ("malloc#2").
std::set<std::string> NotFailed() {
    std::set<std::string> names;
    std::istringstream list(pktest::ReadBytesFile(PK_SOURCE_DIR_W L"\\tests\\faultmatrix\\not-failed.txt"));
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        names.insert(name);
    }
    return names;
}

struct Call {
    std::string function;
    unsigned occurrence;
    std::string path;
};

std::vector<Call> ReadCalls(const std::wstring& file) {
    std::vector<Call> calls;
    std::istringstream lines(pktest::ReadBytesFile(file));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        Call c;
        std::string occurrence, failed;
        if (!std::getline(fields, c.function, '\t') || !std::getline(fields, occurrence, '\t') ||
            !std::getline(fields, failed, '\t'))
            continue;
        std::getline(fields, c.path);
        c.occurrence = static_cast<unsigned>(std::stoul(occurrence));
        calls.push_back(c);
    }
    return calls;
}

// What one run did.
struct Seen {
    bool hung = false;
    DWORD code = 0;
    std::set<std::wstring> windows;   // any window of the program
    std::vector<std::wstring> boxes;  // attended: the message boxes' texts
    size_t events = 0;
    std::string line;                 // what its standard output received
    DWORD control = 0;
    std::vector<std::string> log;     // what reached the driver
};

bool IsCrash(DWORD code) {
    return code >= 0xC0000000u || code == 0x40000015u /* fatal app exit */ || code == 3 /* abort */ ||
           code == kFaultPlanRefused;
}

std::string Hex(DWORD v, const char* format = "0x%08lX") {
    char s[16];
    std::snprintf(s, sizeof(s), format, static_cast<unsigned long>(v));
    return s;
}

// What a run did, for a cell that breaks a rule.
std::string Describe(const Seen& s) {
    std::string d = "exit " + std::to_string(s.code) + ", control " + Hex(s.control) + ", " +
                    std::to_string(s.events) + " event strings, driver:";
    for (const std::string& l : s.log) d += " [" + l + "]";
    for (const std::wstring& b : s.boxes) d += " box " + testing::PrintToString(b);
    for (const std::wstring& w : s.windows) d += " window " + testing::PrintToString(w);
    return d;
}

// The event log's own calls: when one of them fails, no event can be told.
bool TellsEvents(const std::string& function) {
    return function == "RegisterEventSourceW" || function == "ReportEventW";
}

// The calls that tell whether a person can see the run: when one fails, the
// run cannot know it is seen, and is judged as one nobody sees.
bool AsksWhoSees(const std::string& function) {
    return function == "GetProcessWindowStation" || function == "GetUserObjectInformationW";
}

// The rules every run keeps, with `failed` the function made to fail ("" for
// none); what the run broke, or "" for none.
std::string Judge(const Path& p, const Seen& s, const std::string& failed = "") {
    if (s.hung) return "still runs at its bound";
    const bool unattended = p.unattended || AsksWhoSees(failed);
    std::string broken;
    auto breaks = [&](const std::string& rule) { broken += (broken.empty() ? "" : "; ") + rule; };
    if (IsCrash(s.code)) breaks("ends by an exception, code " + Hex(s.code));
    const DWORD asked = Asked(p);
    if (s.control != p.control && s.control != asked) breaks("control word " + Hex(s.control));
    if (unattended) {
        if (!s.windows.empty()) breaks("shows a window");
        if (s.code == 0) {
            bool inForce;
            if (p.mode < 0) {
                inForce = p.out != Out::kNone && s.line == "1\r\n";
            } else {
                std::string written = "SetPowerkeepControl " + Hex(asked, "0x%08lx");  // as the driver logs it
                bool wrote = false;
                for (const std::string& l : s.log) wrote = wrote || l == written;
                inForce = wrote && s.control == asked;
            }
            if (!inForce) breaks(p.mode < 0 ? "exit 0 without the line delivered" : "exit 0 without the change");
        } else if (s.events == 0 && !TellsEvents(failed)) {
            breaks("exit " + std::to_string(s.code) + " without an event");
        }
        if (s.code == ERROR_INSTALL_ALREADY_RUNNING) breaks("claims another instance");
    } else {
        if (s.code != 0) breaks("attended exit " + std::to_string(s.code));
        for (const std::wstring& box : s.boxes)
            if (box == L"T:STR_MSG_FINISH_CHANGESETTING" && !p.preview && s.control != asked)
                breaks("confirms a change the driver did not take");
    }
    return broken;
}

class faultMatrix : public testing::TestWithParam<Path> {
protected:
    void SetUp() override { SHDeleteKeyW(HKEY_LOCAL_MACHINE, pktest::kDriverKey); }

    // Runs the path once with the plan ("" for none); its calls go to callsFile.
    Seen Run(const Path& p, const std::string& plan, const std::wstring& callsFile) {
        Seen s;
        driver_->Set(L"Control", p.control);
        driver_->ClearLog();
        DeleteFileW(callsFile.c_str());
        SetEnvironmentVariableA("PK_FAULT_PLAN", plan.empty() ? nullptr : plan.c_str());
        SetEnvironmentVariableW(L"PK_FAULT_LOG", callsFile.c_str());
        pktest::Output out(p.out);
        pktest::ProgramProcess proc;
        proc.SetAgent(pktest::ExeDir() + L"faultinject_agent.dll");
        stderr_.TakeNew();
        if (!proc.Start(prog_.ExePath(), L"\"" + prog_.ExePath() + L"\" " + p.tail, prog_.Dir(), nullptr,
                        p.unattended ? desktop_.Name().c_str() : nullptr, out.Handle())) {
            ADD_FAILURE() << "the program does not start with the agent, error " << GetLastError();
            return s;
        }
        const DWORD bound = p.unattended ? kUnattendedBoundMs : kAttendedBoundMs;
        const DWORD started = GetTickCount();
        std::set<HWND> answered;
        DWORD changedAt = 0;
        bool left = false;
        while (proc.Running() && GetTickCount() - started < bound) {
            if (p.unattended) {
                for (const std::wstring& w : desktop_.WindowsOf(proc.Pid())) s.windows.insert(w);
            } else {
                Answer(proc.Pid(), answered, &changedAt, &left, &s);
            }
            Sleep(20);
        }
        s.hung = proc.Running();
        if (s.hung) proc.KillTree();
        s.code = proc.WaitExit(0);
        s.line = p.out == Out::kNone ? "" : out.Take();
        s.events = pktest::EventStrings(stderr_.TakeNew()).size();
        s.control = driver_->Control();
        s.log = driver_->Log();
        return s;
    }

    // A user at the screen: chooses the first radio and presses Change once,
    // answers every box, and leaves a dialog that stays open after Change.
    void Answer(DWORD pid, std::set<HWND>& answered, DWORD* changedAt, bool* left, Seen* s) {
        for (HWND w : pktest::TopLevelWindows(pid)) {
            wchar_t title[256] = L"";
            GetWindowTextW(w, title, ARRAYSIZE(title));
            s->windows.insert(title);
            if (GetDlgItem(w, IDC_BUTTON_CHANGE)) {
                if (!*changedAt) {
                    pktest::ClickNow(w, pktest::RadiosOf(w).front());
                    pktest::Click(w, IDC_BUTTON_CHANGE);
                    *changedAt = GetTickCount();
                } else if (!*left && GetTickCount() - *changedAt > kDialogLeftMs &&
                           pktest::TopLevelWindows(pid).size() == 1) {
                    pktest::Click(w, IDCANCEL);
                    *left = true;
                }
            } else if (answered.insert(w).second) {
                s->boxes.push_back(pktest::MessageBoxText(w));
                pktest::Click(w, IDOK);
            }
        }
    }

    pktest::SimDriverInstall* driver_ = nullptr;
    pktest::InstalledProgram prog_;
    pktest::InvisibleDesktop desktop_{L"pkmatrix"};
    pktest::StderrFile stderr_;
    pktest::ScopedEnvironment debug_{L"WINEDEBUG", pktest::kEventLogDebug};
};

TEST_P(faultMatrix, EveryFailedCallEndsInADefinedOutcome) {
    const Path& p = GetParam();
    ASSERT_TRUE(desktop_.IsReady()) << "no invisible window station, error " << GetLastError();
    ASSERT_TRUE(stderr_.IsAvailable()) << "not started through tests/rig/stderr-file.sh";
    pktest::SimDriverInstall driver;
    driver.Set(L"Info", 0x2);
    driver_ = &driver;
    pktest::ScratchDir calls(L"calls");
    const std::wstring callsFile = calls.Path() + L"calls.txt";
    const auto begun = std::chrono::steady_clock::now();

    Seen clean = Run(p, "", callsFile);
    EXPECT_EQ(Judge(p, clean), "") << "clean run: " << Describe(clean);
    std::vector<Call> recorded = ReadCalls(callsFile);
    ASSERT_FALSE(recorded.empty()) << "the agent recorded no call";

    const std::set<std::string> notFailed = NotFailed();
    ASSERT_FALSE(notFailed.empty()) << "not-failed.txt is not read";
    size_t cells = 0;
    std::string failures;
    for (const Call& c : recorded) {
        if (notFailed.count(c.function) || notFailed.count(c.function + "#" + std::to_string(c.occurrence)))
            continue;
        for (DWORD error : ErrorsFor(c.function)) {
            const std::string cell = c.function + "#" + std::to_string(c.occurrence) + " " + std::to_string(error);
            ++cells;
            Seen s = Run(p, c.function + ":" + std::to_string(c.occurrence) + ":" + std::to_string(error),
                         callsFile);
            std::string broken = Judge(p, s, c.function);
            if (!broken.empty()) failures += "\n  " + cell + " (" + c.path + "): " + broken + " | " + Describe(s);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    std::printf("%s: %zu calls recorded, %zu cells, %.0f s\n", p.name, recorded.size(), cells, seconds);
    EXPECT_EQ(failures, "") << "cells that break a rule:";
}

INSTANTIATE_TEST_SUITE_P(Paths, faultMatrix, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<Path>& i) { return i.param.name; });

}  // namespace
