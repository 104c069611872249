#include "VersionBox.h"

#include <cwchar>

#include "CcRegistry.h"
#include "TextMgr.h"

const wchar_t kProductKey[] = L"Software\\Norvale\\Powerkeep";
const wchar_t kVersionValue[] = L"Version";

namespace {

// A whole catalogue value and its terminator.
const size_t kCatalogueChars = 512;
// The version part: longer registry values are cut to 259 characters.
const size_t kVersionChars = MAX_PATH;

// Copies as much of src as fits behind the text already in dst (cchDst
// characters in all), never ending on the first half of a surrogate pair.
void AppendCut(LPWSTR dst, size_t cchDst, LPCWSTR src) {
    size_t used = std::wcslen(dst);
    size_t room = cchDst - 1 - used;
    size_t n = std::wcslen(src);
    if (n > room) {
        n = room;
        if (n > 0 && IS_HIGH_SURROGATE(src[n - 1])) --n;
    }
    std::wmemcpy(dst + used, src, n);
    dst[used + n] = L'\0';
}

}  // namespace

void ReadInstalledVersion(LPWSTR out, size_t cchOut) {
    out[0] = L'\0';
    CcRegistry key;
    if (!key.Open(HKEY_LOCAL_MACHINE, kProductKey)) return;
    CcString version = key.QueryString(kVersionValue);
    if (!version.IsEmpty()) AppendCut(out, cchOut, version.Text());
    key.Close();
}

void ShowVersionBox(HWND dlg) {
    WCHAR version[kVersionChars];
    // The catalogue text, the space and the version, each whole.
    WCHAR text[kCatalogueChars + kVersionChars];
    WCHAR title[kCatalogueChars];

    text[0] = L'\0';
    AppendCut(text, ARRAYSIZE(text), g_pTextMgr->GetText(L"STR_MSG_VERSION"));
    AppendCut(text, ARRAYSIZE(text), L" ");
    ReadInstalledVersion(version, ARRAYSIZE(version));
    AppendCut(text, ARRAYSIZE(text), version);
    CopyWhole(title, ARRAYSIZE(title), g_pTextMgr->GetText(L"STR_MSG_TITLE"));
    MessageBoxW(dlg, text, title, MB_OK);
}
