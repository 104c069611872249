// The run's text manager: reads one catalogue text at a time, with the
// line-break escape expanded, into the one text buffer it owns.
#pragma once
#include <windows.h>

class CTextMgr {
public:
    // Copies the catalogue path (empty: no catalogue) and the section name,
    // and allocates the 512-character text buffer; IsReady() tells whether
    // that allocation succeeded.
    CTextMgr(LPCWSTR catalogPath, LPCWSTR section);
    virtual ~CTextMgr();
    CTextMgr(const CTextMgr&) = delete;
    CTextMgr& operator=(const CTextMgr&) = delete;

    bool IsReady() const { return m_pszText != nullptr; }
    void SetSection(LPCWSTR section);

    // The text of the key in the current section, or the empty text; never
    // null. Valid until the next GetText on this manager.
    LPCWSTR GetText(LPCWSTR key);

private:
    WCHAR m_szCatalogPath[MAX_PATH];
    WCHAR m_szSection[MAX_PATH];
    LPWSTR m_pszText;
    UINT m_cchText;
};

// The text manager of the run; none outside the entry function's span.
extern CTextMgr* g_pTextMgr;

// Turns every "\r\n" (backslash, r, backslash, n) in place into CR LF.
void ExpandLineBreaks(LPWSTR text);
