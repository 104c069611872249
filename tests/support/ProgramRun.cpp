/*
 * Starts programs as separate processes, watches them through their handles and ends them, alone
 * or with what they started. InstalledProgram fills a scratch folder and passes its starts on to a
 * ProgramProcess, whose PROCESS_INFORMATION Running, WaitExit and Kill work from. Process trees
 * come from one Toolhelp snapshot, so a process started after it was taken is not in them.
 */
#include "ProgramRun.h"

#include <tlhelp32.h>
#include "FaultStart.h"
#include <gtest/gtest.h>

#include <algorithm>

namespace pktest {

std::wstring KeyNamingCatalogue() {
    const wchar_t* keys[] = {
        L"IDD_MAINDLG", L"IDC_LBL_DESC", L"IDC_LBL_PORTHEAD", L"IDC_LBL_PORT",
        L"IDC_BUTTON_CHANGE", L"IDCANCEL", L"IDC_RADIO_DISABLE", L"IDC_RADIO_ENABLE",
        L"IDC_RADIO_ENABLE_ONLY_AC", L"IDC_RADIO_ENABLE_AC_BATT", L"IDC_LBL_NO_AC_DESC",
        L"IDM_ABOUT", L"STR_MSG_VERSION", L"STR_MSG_TITLE", L"STR_MSG_FINISH_CHANGESETTING",
        L"STR_MSG_ERR_POWERKEEP", L"STR_MSG_NEED_ADMIN", L"STR_MSG_NOT_SUPPORT_POWERKEEP",
        L"STR_MSG_ALREADY_RUNNING", L"STR_MSG_NEED_USER", L"STR_MSG_NO_BATTERY_CHOICE",
        L"STR_MSG_NO_MEMORY", L"STR_MSG_BLOCKED", L"STR_MSG_ALREADY_IN_FORCE", L"STR_MSG_NOT_WRITTEN"};
    std::wstring body = L"[MAIN]\r\n";
    for (const wchar_t* k : keys) body += std::wstring(k) + L"=T:" + k + L"\r\n";
    return body;
}

ProgramProcess::~ProgramProcess() {
    Kill();
    if (pi_.hProcess) CloseHandle(pi_.hProcess);
    if (pi_.hThread) CloseHandle(pi_.hThread);
}

bool ProgramProcess::Start(const std::wstring& exe, const std::wstring& commandLine,
                           const std::wstring& dir, const wchar_t* environment, const wchar_t* desktop,
                           const HANDLE* stdOut) {
    // CreateProcessW may write into the command line it gets, so it needs a copy of its own.
    std::wstring cmd = commandLine;
    std::wstring desktopName = desktop ? desktop : L"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    if (desktop) si.lpDesktop = &desktopName[0];
    if (stdOut) {
        si.dwFlags |= STARTF_USESTDHANDLES;
        si.hStdOutput = *stdOut;
    }
    // With an agent set, the main thread is held back so that the agent can be loaded before any
    // of the program's code runs.
    DWORD flags = (environment ? CREATE_UNICODE_ENVIRONMENT : 0) | (agent_.empty() ? 0 : CREATE_SUSPENDED);
    if (!CreateProcessW(exe.empty() ? nullptr : exe.c_str(), &cmd[0], nullptr, nullptr, stdOut && *stdOut, flags,
                        const_cast<wchar_t*>(environment), dir.empty() ? nullptr : dir.c_str(), &si, &pi_))
        return false;
    // pi_ is filled by now, so when loading the agent fails the destructor still ends the process
    // and closes its handles.
    return agent_.empty() || FaultLoadAgentAndResume(pi_, agent_.c_str());
}

bool ProgramProcess::Running() const {
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD ProgramProcess::WaitExit(DWORD timeoutMs) const {
    // A process that was never started reads as STILL_ACTIVE too. Below, the wait's result needs
    // no check: after a time-out the exit code is STILL_ACTIVE as well.
    if (!pi_.hProcess) return STILL_ACTIVE;
    WaitForSingleObject(pi_.hProcess, timeoutMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

void ProgramProcess::Kill() {
    if (Running()) {
        TerminateProcess(pi_.hProcess, 99);
        // TerminateProcess returns before the process is gone, so its end is awaited, for five
        // seconds at most.
        WaitForSingleObject(pi_.hProcess, 5000);
    }
}

namespace {

std::vector<ProcessEntry> Snapshot(std::vector<DWORD>* parents) {
    std::vector<ProcessEntry> all;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return all;
    PROCESSENTRY32W pe = {};
    pe.dwSize = sizeof(pe);
    for (BOOL ok = Process32FirstW(snap, &pe); ok; ok = Process32NextW(snap, &pe)) {
        all.push_back({pe.th32ProcessID, pe.szExeFile});
        // Filled in step with the list of processes: parents[i] belongs to all[i].
        if (parents) parents->push_back(pe.th32ParentProcessID);
    }
    CloseHandle(snap);
    return all;
}

}  // namespace

std::vector<std::wstring> ProgramProcess::KillTree() {
    std::vector<std::wstring> ended;
    if (!Running()) return ended;
    // The started ones first, so that none is started anew by its parent.
    std::vector<ProcessEntry> tree = ProcessesStartedBy(pi_.dwProcessId);
    // Walks the breadth-first list backwards, so what was started last in the tree ends first. A
    // process that can't be opened or doesn't end in time is left out of the result.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        if (EndProcess(it->pid)) ended.push_back(it->exe + L" (" + std::to_wstring(it->pid) + L")");
    std::wstring self = L"process";
    // The name is looked up before Kill, while the process is still listed.
    for (const ProcessEntry& e : Snapshot(nullptr))
        if (e.pid == pi_.dwProcessId) self = e.exe;
    Kill();
    ended.push_back(self + L" (" + std::to_wstring(pi_.dwProcessId) + L")");
    return ended;
}

std::vector<ProcessEntry> ProcessesStartedBy(DWORD pid) {
    std::vector<DWORD> parents;
    std::vector<ProcessEntry> all = Snapshot(&parents);
    // Breadth first: a parent always comes before what it started.
    std::vector<ProcessEntry> found;
    std::vector<DWORD> frontier = {pid};
    // frontier grows inside the loop, hence the index. If 10 started 20 and 30, and 20 started 40,
    // it becomes 10, 20, 30, 40 and found holds 20, 30, 40. The search through frontier keeps a
    // process that is its own parent, or a ring of reused ids, from looping for ever.
    for (size_t next = 0; next < frontier.size(); ++next)
        for (size_t i = 0; i < all.size(); ++i)
            if (parents[i] == frontier[next] &&
                std::find(frontier.begin(), frontier.end(), all[i].pid) == frontier.end()) {
                found.push_back(all[i]);
                frontier.push_back(all[i].pid);
            }
    return found;
}

std::vector<ProcessEntry> ProcessesNamed(const wchar_t* exe) {
    std::vector<ProcessEntry> found;
    for (const ProcessEntry& e : Snapshot(nullptr))
        if (_wcsicmp(e.exe.c_str(), exe) == 0) found.push_back(e);
    return found;
}

bool EndProcess(DWORD pid) {
    HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!h) return false;
    TerminateProcess(h, 99);
    // The wait decides, not TerminateProcess, so a process that was already on its way out counts
    // as ended.
    bool ended = WaitForSingleObject(h, 5000) == WAIT_OBJECT_0;
    CloseHandle(h);
    return ended;
}

// dir_ is made before process_ and destroyed after it, so the program is ended before its folder
// object goes. A failed copy is recorded as a test failure, but construction carries on.
InstalledProgram::InstalledProgram(const std::wstring& catalogue, const wchar_t* tag) : dir_(tag) {
    EXPECT_TRUE(CopyFileW((ExeDir() + L"PowerkeepMain.exe").c_str(), ExePath().c_str(), FALSE))
        << "PowerkeepMain.exe is not built";
    if (!catalogue.empty()) {
        WriteUtf16File(dir_.Path() + L"Language.ini", L"[Folder]\r\nDefault=Lang\r\n");
        WriteUtf16File(dir_.Path() + L"Lang\\PWKMSG.ini", catalogue);
    }
}

bool InstalledProgram::Start(const std::wstring& tail) {
    return StartWithCommandLine(L"\"" + ExePath() + L"\" " + tail);
}

bool InstalledProgram::StartWithCommandLine(const std::wstring& commandLine) {
    return process_.Start(ExePath(), commandLine, dir_.Path());
}

}  // namespace pktest
