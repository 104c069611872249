// The account a test process runs as, as a SID string ("S-1-5-21-..."):
// what the program's events name and its guard trusts.
#pragma once
#include <windows.h>
#include <sddl.h>

#include <string>

namespace pktest {

// The user of this process's token; empty when it cannot be read.
inline std::wstring ProcessUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return L"";
    BYTE buffer[256];
    DWORD n = 0;
    LPWSTR text = nullptr;
    std::wstring sid;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &n) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
        sid = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

}  // namespace pktest
