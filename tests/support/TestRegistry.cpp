#include "TestRegistry.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

namespace pktest {

TestRegKey::TestRegKey(const std::wstring& subkey, HKEY root) : root_(root), subkey_(subkey) {
    SHDeleteKeyW(root_, subkey_.c_str());
    LONG rc = RegCreateKeyExW(root_, subkey_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key_, nullptr);
    EXPECT_EQ(rc, ERROR_SUCCESS) << "cannot create test key";
}

TestRegKey::~TestRegKey() {
    if (key_) RegCloseKey(key_);
    SHDeleteKeyW(root_, subkey_.c_str());
}

void TestRegKey::SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    ASSERT_EQ(RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), bytes),
              ERROR_SUCCESS);
}

void TestRegKey::SetString(const wchar_t* name, const std::wstring& value, DWORD type) {
    SetRaw(name, type, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void TestRegKey::SetDword(const wchar_t* name, DWORD value) {
    SetRaw(name, REG_DWORD, &value, sizeof(value));
}

void TestRegKey::Delete(const wchar_t* name) { RegDeleteValueW(key_, name); }

}  // namespace pktest
