// The real PowerkeepMain.exe, installed into a scratch folder with the
// Language.ini and catalogue a test gives it, started as its own process.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace pktest {

// A catalogue whose every text names its key ("IDD_MAINDLG" -> "T:IDD_MAINDLG"),
// so a test can tell which key a text came from; line breaks where asked.
std::wstring KeyNamingCatalogue();

// One started process; ended if it still runs, and closed, when it goes away.
class ProgramProcess {
public:
    ProgramProcess() = default;
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Starts exe with commandLine as its whole command line, in folder dir.
    // An empty exe: the system takes the program from the command line's
    // first word (relative to dir); an empty dir: this process's folder.
    // environment: a UTF-16 block, or null for this process's own.
    // desktop: "station\desktop" to start it on, or null for this process's.
    // stdOut: the standard output to give it (an inheritable handle, or a
    // null one for none, its other standard handles null too); without it,
    // it gets this process's own, as Wine hands it on.
    bool Start(const std::wstring& exe, const std::wstring& commandLine, const std::wstring& dir,
               const wchar_t* environment = nullptr, const wchar_t* desktop = nullptr,
               const HANDLE* stdOut = nullptr);
    // Every later Start loads this fault injector agent (FaultStart.h) into
    // the program before its entry point runs; empty: none.
    void SetAgent(const std::wstring& agentDll) { agent_ = agentDll; }
    DWORD Pid() const { return pi_.dwProcessId; }
    bool Running() const;
    // Waits for the end; the exit code, or STILL_ACTIVE on time-out.
    DWORD WaitExit(DWORD timeoutMs = 15000) const;
    void Kill();
    // Ends what the process started (and what those started), then the
    // process; the programs ended, as "name (id)".
    std::vector<std::wstring> KillTree();

private:
    PROCESS_INFORMATION pi_ = {};
    std::wstring agent_;
};

// The processes a process started, and what those started, from a snapshot
// of the running processes: their ids and program names.
struct ProcessEntry {
    DWORD pid;
    std::wstring exe;
};
std::vector<ProcessEntry> ProcessesStartedBy(DWORD pid);
// The running processes of a program name (e.g. L"msiexec.exe").
std::vector<ProcessEntry> ProcessesNamed(const wchar_t* exe);
// Ends a process by id and waits for its end; false when it still runs.
bool EndProcess(DWORD pid);

class InstalledProgram {
public:
    // Copies bin\PowerkeepMain.exe into a fresh folder (named after tag). With
    // a catalogue body (the text of PWKMSG.ini), also writes Language.ini
    // mapping Default to the folder "Lang" and the catalogue into it.
    explicit InstalledProgram(const std::wstring& catalogue = KeyNamingCatalogue(),
                              const wchar_t* tag = L"prog");
    InstalledProgram(const InstalledProgram&) = delete;
    InstalledProgram& operator=(const InstalledProgram&) = delete;

    const std::wstring& Dir() const { return dir_.Path(); }
    std::wstring ExePath() const { return dir_.Path() + L"PowerkeepMain.exe"; }

    // Starts the program with the tail after its quoted name.
    bool Start(const std::wstring& tail);
    // Starts it with a command line of the test's own making.
    bool StartWithCommandLine(const std::wstring& commandLine);
    // Starts it as ProgramProcess::Start does, in another folder.
    bool StartAs(const std::wstring& exe, const std::wstring& commandLine, const std::wstring& dir,
                 const wchar_t* environment, const wchar_t* desktop = nullptr, const HANDLE* stdOut = nullptr) {
        return process_.Start(exe, commandLine, dir, environment, desktop, stdOut);
    }
    DWORD Pid() const { return process_.Pid(); }
    bool Running() const { return process_.Running(); }
    DWORD WaitExit(DWORD timeoutMs = 15000) const { return process_.WaitExit(timeoutMs); }
    void Kill() { process_.Kill(); }

private:
    ScratchDir dir_;
    ProgramProcess process_;
};

}  // namespace pktest
