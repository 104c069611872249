// Registry keys for tests: a key of the test's own, and an owner of an open key.
#pragma once
#include <windows.h>
#include <string>

namespace pktest {

// A registry key of the test's own under HKEY_LOCAL_MACHINE in the test
// prefix: created empty by the constructor, removed with its whole tree by
// the destructor.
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

// An open key of the prefix's registry, closed when the owner goes. False
// when the key could not be opened.
class RegKey {
public:
    RegKey() = default;
    // Opens root\subkey; with create, also makes it when missing.
    RegKey(HKEY root, const std::wstring& subkey, REGSAM access, bool create = false);
    ~RegKey();
    RegKey(RegKey&& other) noexcept;
    RegKey& operator=(RegKey&& other) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    explicit operator bool() const { return key_ != nullptr; }
    HKEY Get() const { return key_; }
    // A REG_SZ or REG_EXPAND_SZ value as stored; empty when missing or of another type.
    std::wstring ReadString(const wchar_t* name) const;
    // A REG_DWORD value; fallback when missing or of another type.
    DWORD ReadDword(const wchar_t* name, DWORD fallback = 0) const;
    bool WriteString(const wchar_t* name, const std::wstring& value, DWORD type = REG_SZ);

private:
    HKEY key_ = nullptr;
};

}  // namespace pktest
