#include "TextMgrA.h"

#include <cstring>

#include "PathJoinA.h"

namespace {
// Values are read into 512 characters: 511 and a terminator.
const UINT kTextChars = 512;
const char kEscape[] = "\\r\\n";
const size_t kEscapeLen = sizeof(kEscape) - 1;

// First escape at a character boundary at or after scan, or null. A trail
// byte equal to a backslash is stepped over with its lead byte.
LPSTR FindEscape(LPSTR scan) {
    for (LPSTR p = scan; *p != '\0'; p = CharNextA(p)) {
        if (std::strncmp(p, kEscape, kEscapeLen) == 0) return p;
    }
    return nullptr;
}
}  // namespace

CTextMgrA::CTextMgrA(LPCSTR catalogPath, LPCSTR section)
    : m_pszText(nullptr), m_cchText(kTextChars), m_bFilled(false) {
    JoinPath(m_szCatalogPath, ARRAYSIZE(m_szCatalogPath), {catalogPath ? catalogPath : ""});
    JoinPath(m_szSection, ARRAYSIZE(m_szSection), {section ? section : ""});
    // From the process heap: the library needs no C++ allocator, and so none
    // of the C++ run-time library.
    m_pszText = static_cast<LPSTR>(HeapAlloc(GetProcessHeap(), 0, m_cchText));
    if (m_pszText) m_pszText[0] = '\0';
}

CTextMgrA::~CTextMgrA() {
    if (m_pszText) HeapFree(GetProcessHeap(), 0, m_pszText);
}

LPCSTR CTextMgrA::GetText(LPCSTR key, LPCSTR defaultText) {
    m_bFilled = false;
    if (!m_pszText) return "";
    m_pszText[0] = '\0';
    // An empty file name would send the INI reader to the Windows directory.
    if (m_szCatalogPath[0] == '\0') return m_pszText;
    DWORD n = GetPrivateProfileStringA(m_szSection, key, defaultText ? defaultText : "",
                                       m_pszText, m_cchText, m_szCatalogPath);
    m_bFilled = n + 1 >= m_cchText;
    ExpandLineBreaksA(m_pszText);
    return m_pszText;
}

void ExpandLineBreaksA(LPSTR text) {
    LPSTR scan = text;
    while (std::strlen(scan) >= kEscapeLen) {
        LPSTR hit = FindEscape(scan);
        if (!hit) break;
        hit[0] = '\r';
        hit[1] = '\n';
        std::memmove(hit + 2, hit + kEscapeLen, std::strlen(hit + kEscapeLen) + 1);
        scan = hit;
    }
}
