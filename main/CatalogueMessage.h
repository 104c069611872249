#pragma once
#include <windows.h>

// An OK-only message box without icon: the catalogue text of key, titled
// with the text of "STR_MSG_TITLE". Needs g_pTextMgr. True for IDOK or IDYES.
BOOL ShowCatalogueMessage(HWND owner, LPCWSTR key);
