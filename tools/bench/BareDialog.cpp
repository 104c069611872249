// The bare counterpart of "PowerkeepMain.exe" without switches: it reads
// Language.ini and the catalogue beside it, probes the driver, and shows the
// program's own dialog template (linked from the same resource script) with
// the catalogue's texts, the current setting, the class icon, the About
// entry and the themed background.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <cwchar>

#include "BareDriver.h"
#include "resource.h"

namespace {

// Full path of the PWKMSG.ini in use. FindCatalogue must fill it before Text is first called.
WCHAR g_catalogue[MAX_PATH];

// The catalogue text of a key, its "\r\n" escapes turned into line breaks.
void Text(LPCWSTR key, WCHAR (&out)[512]) {
    GetPrivateProfileStringW(L"MAIN", key, L"", out, ARRAYSIZE(out), g_catalogue);
    // The rewriting is done in place: four characters read become two written, so to never passes
    // from. The tests stop at the first mismatch and thus never read beyond the terminator.
    WCHAR* to = out;
    for (const WCHAR* from = out; *from; ++from, ++to) {
        if (from[0] == L'\\' && from[1] == L'r' && from[2] == L'\\' && from[3] == L'n') {
            *to++ = L'\r';
            *to = L'\n';
            from += 3;
        } else {
            *to = *from;
        }
    }
    *to = L'\0';
}

// Picks the catalogue folder by the system's language: Language.ini maps a key such as 0x0409 to a
// folder name, and its Default entry serves languages without one.
void FindCatalogue() {
    WCHAR dir[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, dir, ARRAYSIZE(dir));
    while (n > 0 && dir[n - 1] != L'\\') --n;
    // Cuts after the last backslash, so dir keeps it and the names below are appended directly.
    dir[n] = L'\0';
    WCHAR map[MAX_PATH];
    swprintf(map, ARRAYSIZE(map), L"%lsLanguage.ini", dir);
    WCHAR key[16];
    swprintf(key, ARRAYSIZE(key), L"0x%04x", GetSystemDefaultLangID());
    WCHAR folder[MAX_PATH];
    GetPrivateProfileStringW(L"Folder", key, L"", folder, ARRAYSIZE(folder), map);
    if (!folder[0]) GetPrivateProfileStringW(L"Folder", L"Default", L"", folder, ARRAYSIZE(folder), map);
    swprintf(g_catalogue, ARRAYSIZE(g_catalogue), L"%ls%ls\\PWKMSG.ini", dir, folder);
}

struct Item {
    int id;
    LPCWSTR key;
};

// Which catalogue key labels which control. The keys of the radio buttons lack the 3 that their
// control ids have.
const Item kThreeChoice[] = {
    {IDC_RADIO3_DISABLE, L"IDC_RADIO_DISABLE"}, {IDC_RADIO3_ENABLE_ONLY_AC, L"IDC_RADIO_ENABLE_ONLY_AC"},
    {IDC_RADIO3_ENABLE_AC_BATT, L"IDC_RADIO_ENABLE_AC_BATT"}, {IDC_LBL_NO_AC_DESC, L"IDC_LBL_NO_AC_DESC"},
    {IDC_LBL_DESC, L"IDC_LBL_DESC"}, {IDC_LBL_PORTHEAD, L"IDC_LBL_PORTHEAD"}, {IDC_LBL_PORT, L"IDC_LBL_PORT"},
    {IDC_BUTTON_CHANGE, L"IDC_BUTTON_CHANGE"}, {IDCANCEL, L"IDCANCEL"},
};

void OnInit(HWND dlg) {
    WCHAR text[512];
    HMENU menu = GetSystemMenu(dlg, FALSE);
    Text(L"IDM_ABOUT", text);
    if (menu && text[0]) AppendMenuW(menu, MF_STRING, IDM_ABOUT, text);
    Text(L"IDD_MAINDLG", text);
    SetWindowTextW(dlg, text);
    for (const Item& item : kThreeChoice) {
        Text(item.key, text);
        SetDlgItemTextW(dlg, item.id, text);
    }

    // The chain stops at the first step that fails, so no entry point is called unless all four
    // were bound, and the control word is read only from version 0x311 on.
    BareDriver driver;
    DWORD version = 0;
    DWORD info = 0;
    DWORD control = 0;
    bool read = BareLoad(&driver) && driver.getVersionInfo(&version) == 0 && version >= 0x311 &&
                driver.getPowerkeepInfo(&info) == 0 && driver.getPowerkeepControl(&control) == 0;
    // Needed after a failed read too, because BareLoad can fail with the library already loaded.
    BareFree(&driver);
    // Only the low byte selects the mode: a control word of 0x105 gives 5, the AC-only choice. A
    // failed read gives 0, which matches no button.
    int code = read ? static_cast<int>(control & 0xFF) : 0;
    int radio = code == 1 ? IDC_RADIO3_DISABLE : code == 5 ? IDC_RADIO3_ENABLE_ONLY_AC
                : code == 4 ? IDC_RADIO3_ENABLE_AC_BATT : 0;
    // Checking one button clears the others in the id range. With an unknown mode none is checked
    // and Change is disabled.
    if (radio) CheckRadioButton(dlg, IDC_RADIO3_DISABLE, IDC_RADIO3_ENABLE_AC_BATT, radio);
    else EnableWindow(GetDlgItem(dlg, IDC_BUTTON_CHANGE), FALSE);

    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_POWERKEEP));
    // The icon is set on the window class, not on this one dialog.
    SetClassLongPtrW(dlg, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
    if (IsThemeActive()) EnableThemeDialogTexture(dlg, ETDT_ENABLETAB);
}

INT_PTR CALLBACK DlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        OnInit(dlg);
        return 0;
    }
    // Esc and the close box arrive as IDCANCEL, Enter can arrive as IDOK; both end the dialog.
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
        EndDialog(dlg, LOWORD(wParam));
        return 1;
    }
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    FindCatalogue();
    DWORD info = 0;
    // The probe loads and frees the driver by itself, and OnInit loads it again for the setting.
    // Without a usable driver no dialog is shown.
    if (!BareProbe(&info)) return 1;
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAINDLG_THREE), nullptr, DlgProc, 0);
    return 0;
}
