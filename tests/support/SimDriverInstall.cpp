/*
 * Installs a driver DLL for a test by copying it into a scratch folder and writing registry values
 * that name the folder and the DLL. Tests then work through two files beside it: settings go into
 * simdriver.ini, and log lines are read from simdriver.log. Both are opened anew on each call, so
 * nothing is cached here.
 */
#include "SimDriverInstall.h"

#include <gtest/gtest.h>
#include <cwchar>
#include <sstream>

namespace pktest {

const wchar_t kDriverKey[] = L"SOFTWARE\\Norvale\\NVD07C1";

SimDriverInstall::SimDriverInstall(const wchar_t* variant) : dllName_(variant) {
    EXPECT_TRUE(CopyFileW((ExeDir() + variant).c_str(), DllPath().c_str(), FALSE))
        << "cannot copy the simulated driver";
    // The key is declared after the folder, so it is destroyed first and the registry stops naming
    // the folder before that is deleted.
    key_.reset(new TestRegKey(kDriverKey));
    key_->SetString(L"InstPath", dir_.Path());
    key_->SetString(L"DllName", dllName_);
    WriteBytesFile(dir_.Path() + L"simdriver.ini", "[Driver]\r\n");
}

void SimDriverInstall::Set(const wchar_t* name, const std::wstring& value) {
    WritePrivateProfileStringW(L"Driver", name, value.c_str(), (dir_.Path() + L"simdriver.ini").c_str());
}

void SimDriverInstall::Set(const wchar_t* name, DWORD value) {
    wchar_t buf[32];
    // 0x305 is stored as 0x00000305, a form that base 0 in Control() reads back as hex.
    swprintf(buf, ARRAYSIZE(buf), L"0x%08lx", static_cast<unsigned long>(value));
    Set(name, buf);
}

DWORD SimDriverInstall::Control() const {
    wchar_t buf[64];
    GetPrivateProfileStringW(L"Driver", L"Control", L"0x305", buf, ARRAYSIZE(buf),
                             (dir_.Path() + L"simdriver.ini").c_str());
    return static_cast<DWORD>(wcstoul(buf, nullptr, 0));
}

std::string SimDriverInstall::LogText() const { return ReadBytesFile(dir_.Path() + L"simdriver.log"); }

std::vector<std::string> SimDriverInstall::Log() const {
    std::vector<std::string> lines;
    std::istringstream in(LogText());
    std::string line;
    while (std::getline(in, line)) {
        // getline splits at the line feed alone, which leaves the carriage return of a CRLF line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

void SimDriverInstall::ClearLog() { DeleteFileW((dir_.Path() + L"simdriver.log").c_str()); }

}  // namespace pktest
