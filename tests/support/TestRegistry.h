// A registry key of the test's own under HKEY_LOCAL_MACHINE in the test
// prefix: created empty by the constructor, removed with its whole tree by
// the destructor.
#pragma once
#include <windows.h>
#include <string>

namespace pktest {

class TestRegKey {
public:
    explicit TestRegKey(const std::wstring& subkey, HKEY root = HKEY_LOCAL_MACHINE);
    ~TestRegKey();
    TestRegKey(const TestRegKey&) = delete;
    TestRegKey& operator=(const TestRegKey&) = delete;

    const std::wstring& Subkey() const { return subkey_; }
    // Stores raw data of any type; bytes are written exactly as given.
    void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD bytes);
    // A string value with its terminating null.
    void SetString(const wchar_t* name, const std::wstring& value, DWORD type = REG_SZ);
    void SetDword(const wchar_t* name, DWORD value);
    void Delete(const wchar_t* name);

private:
    HKEY root_;
    std::wstring subkey_;
    HKEY key_ = nullptr;
};

}  // namespace pktest
