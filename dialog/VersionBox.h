// The box the About entry opens: the installed version, read anew each time.
#pragma once
#include <windows.h>

// HKLM key and value the program's installer writes.
extern const wchar_t kProductKey[];    // Software\Norvale\Powerkeep
extern const wchar_t kVersionValue[];  // Version

// The installed version, cut to cchOut - 1 characters; empty when the key
// does not open or the value is missing, empty or not a string.
void ReadInstalledVersion(LPWSTR out, size_t cchOut);

// "STR_MSG_VERSION", a space and the installed version, titled
// "STR_MSG_TITLE", owned by dlg, OK only.
void ShowVersionBox(HWND dlg);
