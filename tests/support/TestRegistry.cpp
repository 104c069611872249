/*
 * Wraps registry access for tests in two owning classes. TestRegKey wipes its key on entry and
 * exit and reports failed creation or writes as test failures. RegKey only closes its handle,
 * never deletes the key, and reports trouble through return values, so a test can probe keys that
 * may be absent.
 */
#include "TestRegistry.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

namespace pktest {

TestRegKey::TestRegKey(const std::wstring& subkey, HKEY root) : root_(root), subkey_(subkey) {
    // A run that was killed may have left the key behind; SHDeleteKeyW removes it with its
    // subkeys, so the test starts empty.
    SHDeleteKeyW(root_, subkey_.c_str());
    LONG rc = RegCreateKeyExW(root_, subkey_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key_, nullptr);
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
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
    // The size is in bytes and includes the null: "abc" is stored as 8 bytes.
    SetRaw(name, type, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void TestRegKey::SetDword(const wchar_t* name, DWORD value) {
    SetRaw(name, REG_DWORD, &value, sizeof(value));
}

void TestRegKey::Delete(const wchar_t* name) { RegDeleteValueW(key_, name); }

RegKey::RegKey(HKEY root, const std::wstring& subkey, REGSAM access, bool create) {
    LONG rc = create ? RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, access, nullptr, &key_,
                                       nullptr)
                     : RegOpenKeyExW(root, subkey.c_str(), 0, access, &key_);
    // A null key_ is the one sign of failure that the other methods test.
    if (rc != ERROR_SUCCESS) key_ = nullptr;
}

RegKey::~RegKey() {
    if (key_) RegCloseKey(key_);
}

// Clearing the source leaves a single owner, so the handle is closed once.
RegKey::RegKey(RegKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }

RegKey& RegKey::operator=(RegKey&& other) noexcept {
    // Without this check, moving an object onto itself would close its own key and lose the
    // handle.
    if (this != &other) {
        if (key_) RegCloseKey(key_);
        key_ = other.key_;
        other.key_ = nullptr;
    }
    return *this;
}

std::wstring RegKey::ReadString(const wchar_t* name) const {
    wchar_t value[1024];
    // One character is held back because stored strings need not end in a null. At most 2046 bytes
    // arrive, so the terminator lands at index 1023 at the latest. A longer value makes the query
    // fail and reads as empty.
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    if (!key_ ||
        RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return L"";
    value[bytes / sizeof(wchar_t)] = L'\0';
    return value;
}

DWORD RegKey::ReadDword(const wchar_t* name, DWORD fallback) const {
    DWORD value = 0, bytes = sizeof(value), type = 0;
    if (!key_ ||
        RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return fallback;
    return value;
}

bool RegKey::WriteString(const wchar_t* name, const std::wstring& value, DWORD type) {
    // With no open key this is false before the registry is touched.
    return key_ && RegSetValueExW(key_, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
                       ERROR_SUCCESS;
}

}  // namespace pktest
