// Read-only reader of one registry key.
#pragma once
#include <windows.h>

#include "CcString.h"

class CcRegistry {
public:
    CcRegistry();
    virtual ~CcRegistry();
    CcRegistry(const CcRegistry&) = delete;
    CcRegistry& operator=(const CcRegistry&) = delete;

    // True when the key is now held (opened with KEY_READ). False when a key
    // is already held (it stays open) or the key cannot be opened.
    BOOL Open(HKEY root, LPCWSTR subkey);

    // The text of a REG_SZ, REG_EXPAND_SZ (unexpanded) or REG_MULTI_SZ (first
    // string) value, up to its first null. Empty on every failure: no key
    // held, value missing, another type, or the value changed between reads.
    CcString QueryString(LPCWSTR name);

    void Close();

private:
    HKEY m_hKey;
};
