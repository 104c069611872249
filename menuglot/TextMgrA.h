// The catalogue reader: one text at a time from one section of a catalogue,
// with the line-break escape expanded, in the one buffer it owns.
#pragma once
#include <windows.h>

class CTextMgrA {
public:
    // Copies the catalogue path and the section name and allocates the
    // 512-character text buffer; IsReady() tells whether that succeeded.
    CTextMgrA(LPCSTR catalogPath, LPCSTR section);
    virtual ~CTextMgrA();
    CTextMgrA(const CTextMgrA&) = delete;
    CTextMgrA& operator=(const CTextMgrA&) = delete;

    bool IsReady() const { return m_pszText != nullptr; }

    // The value of the key, or defaultText (null: the empty text) when the key
    // is missing; never null. Valid until the next GetText on this reader.
    LPCSTR GetText(LPCSTR key, LPCSTR defaultText);

    // True when the last value filled the buffer, so it may have been cut.
    bool LastTextMayBeCut() const { return m_bFilled; }

private:
    CHAR m_szCatalogPath[MAX_PATH];
    CHAR m_szSection[MAX_PATH];
    LPSTR m_pszText;
    UINT m_cchText;
    bool m_bFilled;
};

// Turns every "\r\n" (backslash, r, backslash, n) in place into CR LF,
// searching character by character in the ANSI code page.
void ExpandLineBreaksA(LPSTR text);
