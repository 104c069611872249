#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace pktest {

std::wstring KeyNamingCatalogue() {
    const wchar_t* keys[] = {
        L"IDD_MAINDLG", L"IDC_LBL_DESC", L"IDC_LBL_PORTHEAD", L"IDC_LBL_PORT",
        L"IDC_BUTTON_CHANGE", L"IDCANCEL", L"IDC_RADIO_DISABLE", L"IDC_RADIO_ENABLE",
        L"IDC_RADIO_ENABLE_ONLY_AC", L"IDC_RADIO_ENABLE_AC_BATT", L"IDC_LBL_NO_AC_DESC",
        L"IDM_ABOUT", L"STR_MSG_VERSION", L"STR_MSG_TITLE", L"STR_MSG_FINISH_CHANGESETTING",
        L"STR_MSG_ERR_POWERKEEP", L"STR_MSG_NEED_ADMIN", L"STR_MSG_NOT_SUPPORT_POWERKEEP"};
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
                           const std::wstring& dir) {
    return Start(exe.c_str(), commandLine, dir, nullptr);
}

bool ProgramProcess::Start(const wchar_t* exe, const std::wstring& commandLine,
                           const std::wstring& dir, const wchar_t* environment) {
    std::wstring cmd = commandLine;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    void* env = const_cast<wchar_t*>(environment);
    return CreateProcessW(exe, &cmd[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, env,
                          dir.c_str(), &si, &pi_) != FALSE;
}

bool ProgramProcess::Running() const {
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD ProgramProcess::WaitExit(DWORD timeoutMs) const {
    if (!pi_.hProcess) return STILL_ACTIVE;
    WaitForSingleObject(pi_.hProcess, timeoutMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

void ProgramProcess::Kill() {
    if (Running()) {
        TerminateProcess(pi_.hProcess, 99);
        WaitForSingleObject(pi_.hProcess, 5000);
    }
}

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
