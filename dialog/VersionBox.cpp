#include "VersionBox.h"

#include "CcRegistry.h"
#include "PathJoinW.h"
#include "TextMgr.h"

const wchar_t kProductKey[] = L"Software\\Norvale\\Powerkeep";
const wchar_t kVersionValue[] = L"Version";

namespace {

// A whole catalogue value and its terminator.
const size_t kCatalogueChars = 512;
// The version part: longer registry values are cut to 259 characters.
const size_t kVersionChars = MAX_PATH;

}  // namespace

void ReadInstalledVersion(LPWSTR out, size_t cchOut) {
    out[0] = L'\0';
    CcRegistry key;
    if (!key.Open(HKEY_LOCAL_MACHINE, kProductKey)) return;
    CcString version = key.QueryString(kVersionValue);
    key.Close();
    // A longer value is cut, never on the first half of a surrogate pair.
    int keep = version.Length();
    if (static_cast<size_t>(keep) >= cchOut) {
        keep = static_cast<int>(cchOut) - 1;
        if (keep > 0 && IS_HIGH_SURROGATE(version.Text()[keep - 1])) --keep;
        version.BeginWrite(0)[keep] = L'\0';
        version.EndWrite();
    }
    JoinPath(out, cchOut, {version.Text()});
}

void ShowVersionBox(HWND dlg) {
    WCHAR version[kVersionChars];
    // The catalogue text, the space and the version, each whole.
    WCHAR text[kCatalogueChars + kVersionChars];
    WCHAR title[kCatalogueChars];

    ReadInstalledVersion(version, ARRAYSIZE(version));
    JoinPath(text, {g_pTextMgr->GetText(L"STR_MSG_VERSION"), L" ", version});
    JoinPath(title, {g_pTextMgr->GetText(L"STR_MSG_TITLE")});
    MessageBoxW(dlg, text, title, MB_OK);
}
