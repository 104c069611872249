// Resource identifiers of PowerkeepMain.
#pragma once

#define IDD_MAINDLG_THREE 101
#define IDD_MAINDLG_TWO 102
