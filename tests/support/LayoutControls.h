// The two layouts of the settings dialog as a user meets them: the controls
// whose texts come from the catalogue, each with its key, and the radios.
#pragma once
#include <windows.h>
#include <utility>
#include <vector>

#include "resource.h"

namespace pktest {

using ControlKeys = std::vector<std::pair<int, const wchar_t*>>;  // control id, catalogue key

inline const ControlKeys& ThreeChoiceTexts() {
    static const ControlKeys texts = {
        {IDC_LBL_DESC, L"IDC_LBL_DESC"},
        {IDC_LBL_PORTHEAD, L"IDC_LBL_PORTHEAD"},
        {IDC_LBL_PORT, L"IDC_LBL_PORT"},
        {IDC_RADIO3_DISABLE, L"IDC_RADIO_DISABLE"},
        {IDC_RADIO3_ENABLE_ONLY_AC, L"IDC_RADIO_ENABLE_ONLY_AC"},
        {IDC_RADIO3_ENABLE_AC_BATT, L"IDC_RADIO_ENABLE_AC_BATT"},
        {IDC_LBL_NO_AC_DESC, L"IDC_LBL_NO_AC_DESC"},
        {IDC_BUTTON_CHANGE, L"IDC_BUTTON_CHANGE"},
        {IDCANCEL, L"IDCANCEL"},
    };
    return texts;
}

inline const ControlKeys& TwoChoiceTexts() {
    static const ControlKeys texts = {
        {IDC_LBL_DESC, L"IDC_LBL_DESC"},
        {IDC_LBL_PORTHEAD, L"IDC_LBL_PORTHEAD"},
        {IDC_LBL_PORT, L"IDC_LBL_PORT"},
        {IDC_RADIO2_DISABLE, L"IDC_RADIO_DISABLE"},
        {IDC_RADIO2_ENABLE, L"IDC_RADIO_ENABLE"},
        {IDC_BUTTON_CHANGE, L"IDC_BUTTON_CHANGE"},
        {IDCANCEL, L"IDCANCEL"},
    };
    return texts;
}

// The radios of the layout a dialog shows, in their order.
inline std::vector<int> RadiosOf(HWND dlg) {
    if (GetDlgItem(dlg, IDC_RADIO3_DISABLE))
        return {IDC_RADIO3_DISABLE, IDC_RADIO3_ENABLE_ONLY_AC, IDC_RADIO3_ENABLE_AC_BATT};
    return {IDC_RADIO2_DISABLE, IDC_RADIO2_ENABLE};
}

}  // namespace pktest
