#include "TextMgr.h"

#include <cwchar>
#include <new>

#include "PathJoinW.h"

CTextMgr* g_pTextMgr = nullptr;

namespace {
// Catalogue values are read into 512 characters: 511 and a terminator.
const UINT kTextChars = 512;
}  // namespace

CTextMgr::CTextMgr(LPCWSTR catalogPath, LPCWSTR section)
    : m_pszText(nullptr), m_cchText(kTextChars) {
    JoinPath(m_szCatalogPath, {catalogPath ? catalogPath : L""});
    JoinPath(m_szSection, {section ? section : L""});
    m_pszText = new (std::nothrow) WCHAR[m_cchText];
    if (m_pszText) m_pszText[0] = L'\0';
}

CTextMgr::~CTextMgr() { delete[] m_pszText; }

void CTextMgr::SetSection(LPCWSTR section) {
    JoinPath(m_szSection, {section});
}

LPCWSTR CTextMgr::GetText(LPCWSTR key) {
    if (!m_pszText) return L"";
    m_pszText[0] = L'\0';
    // Without a catalogue every text is empty; an empty file name would make
    // the INI reader look in the Windows directory instead.
    if (m_szCatalogPath[0] == L'\0') return m_pszText;
    GetPrivateProfileStringW(m_szSection, key, L"", m_pszText, m_cchText, m_szCatalogPath);
    ExpandLineBreaks(m_pszText);
    return m_pszText;
}

void ExpandLineBreaks(LPWSTR text) {
    static const WCHAR kEscape[] = L"\\r\\n";
    LPWSTR scan = text;
    while (std::wcslen(scan) >= 4) {
        LPWSTR hit = std::wcsstr(scan, kEscape);
        if (!hit) break;
        hit[0] = L'\r';
        hit[1] = L'\n';
        std::wmemmove(hit + 2, hit + 4, std::wcslen(hit + 4) + 1);
        scan = hit;
    }
}
