/*
 * Wraps one registry key handle, closed by Close or the destructor. QueryString reads a value in
 * two steps, first its type and size, then its data straight into a string's buffer.
 */
#include "CcRegistry.h"

#include <climits>

#include "CcException.h"

CcRegistry::CcRegistry() : m_hKey(nullptr) {}

CcRegistry::~CcRegistry() { Close(); }

BOOL CcRegistry::Open(HKEY root, LPCWSTR subkey) {
    if (m_hKey) return FALSE;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        m_hKey = nullptr;
        return FALSE;
    }
    m_hKey = key;
    return TRUE;
}

CcString CcRegistry::QueryString(LPCWSTR name) {
    if (!m_hKey) return CcString();
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(m_hKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return CcString();
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return CcString();
    if (size == 0) return CcString();

    // Room for every byte of the data (an odd count included) and a terminator.
    unsigned long long chars = (static_cast<unsigned long long>(size) + 1) / sizeof(wchar_t) + 1;
    // The sum is made in 64 bits because size + 1 could wrap in a DWORD; what BeginWrite's int
    // cannot hold is refused here.
    if (chars > INT_MAX) throw CcExceptionMemory();
    CcString value;
    wchar_t* buf = value.BeginWrite(static_cast<int>(chars));
    DWORD got = size;
    LONG rc = RegQueryValueExW(m_hKey, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &got);
    // The value may have grown or vanished since the first read.
    if (rc != ERROR_SUCCESS || got > size) got = 0;
    // Registry data need not end in a null. With 5 bytes, chars is 4 and the null goes to index 2,
    // dropping the odd byte.
    buf[got / sizeof(wchar_t)] = L'\0';
    value.EndWrite();
    return value;
}

void CcRegistry::Close() {
    if (!m_hKey) return;
    RegCloseKey(m_hKey);
    m_hKey = nullptr;
}
