/*
 * Holds what differs between the two settings dialogs as constant tables, and what they have in
 * common as set-up code. Each dialog procedure passes its own table to ChoiceDlgProc, which fills
 * the radios and labels first and then calls back into InitMainDlg for the shared part. System
 * commands come back the same way, to OnMainDlgSysCommand.
 */
#include "MainDlg.h"

#include "ChargeMode.h"
#include "ChoiceLayout.h"
#include "PathJoinW.h"
#include "TextMgr.h"
#include "ThemedBackground.h"
#include "VersionBox.h"
#include "resource.h"

namespace {

// The ids must stay ascending, as ShowCurrentMode hands the first and the last to CheckRadioButton
// as the range to clear.
const RadioChoice kThreeChoiceRadios[] = {
    {IDC_RADIO3_DISABLE, L"IDC_RADIO_DISABLE", kChargeOff},
    {IDC_RADIO3_ENABLE_ONLY_AC, L"IDC_RADIO_ENABLE_ONLY_AC", kChargeOnMains},
    {IDC_RADIO3_ENABLE_AC_BATT, L"IDC_RADIO_ENABLE_AC_BATT", kChargeOnMainsBattery},
};
const ControlText kThreeChoiceLabels[] = {
    {IDC_LBL_NO_AC_DESC, L"IDC_LBL_NO_AC_DESC"},
};
const ChoiceLayout kThreeChoice = {kThreeChoiceRadios, ARRAYSIZE(kThreeChoiceRadios),
                                   kThreeChoiceLabels, ARRAYSIZE(kThreeChoiceLabels)};

// No entry stands for kChargeOnMainsBattery: when the driver reports that mode, RadioForMode finds
// nothing and Change is disabled until a radio is picked.
const RadioChoice kTwoChoiceRadios[] = {
    {IDC_RADIO2_DISABLE, L"IDC_RADIO_DISABLE", kChargeOff},
    {IDC_RADIO2_ENABLE, L"IDC_RADIO_ENABLE", kChargeOnMains},
};
const ChoiceLayout kTwoChoice = {kTwoChoiceRadios, ARRAYSIZE(kTwoChoiceRadios), nullptr, 0};

// The caption is set before these.
const ControlText kSharedTexts[] = {
    {IDC_LBL_DESC, L"IDC_LBL_DESC"},
    {IDC_LBL_PORTHEAD, L"IDC_LBL_PORTHEAD"},
    {IDC_LBL_PORT, L"IDC_LBL_PORT"},
    {IDC_BUTTON_CHANGE, L"IDC_BUTTON_CHANGE"},
    {IDCANCEL, L"IDCANCEL"},
};

void AddAboutEntry(HWND dlg) {
    // FALSE gives this dialog its own copy of the system menu, which may then be changed.
    HMENU menu = GetSystemMenu(dlg, FALSE);
    if (!menu) return;
    // A whole catalogue value: 511 characters and the terminator.
    WCHAR about[512];
    JoinPath(about, {g_pTextMgr->GetText(L"IDM_ABOUT")});
    if (about[0] != L'\0') AppendMenuW(menu, MF_STRING, IDM_ABOUT, about);
}

void SetClassIcon(HWND dlg) {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_POWERKEEP));
    // The icon is set on the window class, not on this dialog alone. An icon from LoadIconW is
    // shared and must not be destroyed.
    SetClassLongPtrW(dlg, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
}

}  // namespace

INT_PTR CALLBACK ThreeChoiceDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    return ChoiceDlgProc(kThreeChoice, dlg, msg, wParam);
}

INT_PTR CALLBACK TwoChoiceDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    return ChoiceDlgProc(kTwoChoice, dlg, msg, wParam);
}

INT_PTR InitMainDlg(HWND dlg) {
    AddAboutEntry(dlg);
    g_pTextMgr->SetSection(L"MAIN");
    SetWindowTextW(dlg, g_pTextMgr->GetText(L"IDD_MAINDLG"));
    SetControlTexts(dlg, kSharedTexts, ARRAYSIZE(kSharedTexts));
    SetClassIcon(dlg);
    ApplyThemedBackground(dlg);
    return 0;
}

INT_PTR OnMainDlgSysCommand(HWND dlg, WPARAM command) {
    // The whole value: the platform's own commands keep their low bits.
    if (command != IDM_ABOUT) return 0;
    ShowVersionBox(dlg);
    return 0;
}
