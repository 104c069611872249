// Resource identifiers of PowerkeepMain.
#pragma once

// Dialog templates, one per layout.
#define IDD_MAINDLG_THREE 101
#define IDD_MAINDLG_TWO 102

// Icon groups: the program icon (lowest id, so the shell shows it) and the
// port icon shown beside the port label.
#define IDI_POWERKEEP 101
#define IDI_PORT 102

// Labels, the Change button and the port icon, shared by both layouts
// (1004 only in the three-choice layout; there is no 1006).
#define IDC_LBL_DESC 1001
#define IDC_LBL_PORT 1002
#define IDC_LBL_PORTHEAD 1003
#define IDC_LBL_NO_AC_DESC 1004
#define IDC_BUTTON_CHANGE 1005
#define IDC_ICON_PORT 1007

// Radio buttons; each layout's ids are consecutive and form one group.
#define IDC_RADIO2_DISABLE 2000
#define IDC_RADIO2_ENABLE 2001
#define IDC_RADIO3_DISABLE 3000
#define IDC_RADIO3_ENABLE_ONLY_AC 3001
#define IDC_RADIO3_ENABLE_AC_BATT 3002

// The About entry appended to the system menu.
#define IDM_ABOUT 10000
