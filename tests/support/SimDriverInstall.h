// The simulated driver installed for a test: a variant of the DLL copied into
// a scratch folder with its state file, and the driver package's registry
// values pointing at it. Everything is removed again by the destructor.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestRegistry.h"

namespace pktest {

extern const wchar_t kDriverKey[];  // SOFTWARE\Norvale\NVD07C1

class SimDriverInstall {
public:
    // variant: "simdriver.dll" or "simdriver_no_<EntryPoint>.dll" from the bin folder.
    explicit SimDriverInstall(const wchar_t* variant = L"simdriver.dll");

    const std::wstring& Dir() const { return dir_.Path(); }
    std::wstring DllPath() const { return dir_.Path() + dllName_; }
    TestRegKey& Registry() { return *key_; }

    // A [Driver] setting in simdriver.ini (Version, Info, Control, Fail, ...).
    void Set(const wchar_t* name, const std::wstring& value);
    void Set(const wchar_t* name, DWORD value);
    DWORD Control() const;

    // The log lines since the last ClearLog.
    std::vector<std::string> Log() const;
    std::string LogText() const;
    void ClearLog();

private:
    ScratchDir dir_{L"driver"};
    std::wstring dllName_;
    std::unique_ptr<TestRegKey> key_;
};

}  // namespace pktest
