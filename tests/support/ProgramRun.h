// The real PowerkeepMain.exe, installed into a scratch folder with the
// Language.ini and catalogue a test gives it, started as its own process.
#pragma once
#include <windows.h>
#include <string>

#include "TestFiles.h"

namespace pktest {

// A catalogue whose every text names its key ("IDD_MAINDLG" -> "T:IDD_MAINDLG"),
// so a test can tell which key a text came from; line breaks where asked.
std::wstring KeyNamingCatalogue();

class InstalledProgram {
public:
    // Copies bin\PowerkeepMain.exe into a fresh folder. With a catalogue
    // body (the text of PWKMSG.ini), also writes Language.ini mapping
    // Default to the folder "Lang" and the catalogue into it.
    explicit InstalledProgram(const std::wstring& catalogue = KeyNamingCatalogue());
    ~InstalledProgram();  // ends the process if it still runs
    InstalledProgram(const InstalledProgram&) = delete;
    InstalledProgram& operator=(const InstalledProgram&) = delete;

    const std::wstring& Dir() const { return dir_.Path(); }

    // Starts the program with the tail as its command line after the name.
    bool Start(const std::wstring& tail);
    DWORD Pid() const { return pi_.dwProcessId; }
    HANDLE Process() const { return pi_.hProcess; }
    bool Running() const;
    // Waits for the end; the exit code, or STILL_ACTIVE on time-out.
    DWORD WaitExit(DWORD timeoutMs = 15000);
    void Kill();

private:
    ScratchDir dir_{L"prog"};
    PROCESS_INFORMATION pi_ = {};
};

}  // namespace pktest
