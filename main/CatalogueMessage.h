#pragma once
#include <windows.h>

// An OK-only message box without icon: the catalogue text of key, titled
// with the text of "STR_MSG_TITLE"; with choiceName, only the name of the
// choice that key's radio text names (ChoiceName.h). Needs g_pTextMgr.
// True for IDOK or IDYES.
BOOL ShowCatalogueMessage(HWND owner, LPCWSTR key, bool choiceName = false);
